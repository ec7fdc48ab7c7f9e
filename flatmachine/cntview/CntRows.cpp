/*
 * Loads the rows of a machine file for display and builds the bytes that a save writes. Loading
 * reads a CNT file chunk by chunk, or takes the CNT part out of an HCD file, and leaves the bytes
 * undecoded in a CntRows. There block 0 is the header and row i is block i + 1. Saving reads the
 * file on disk again, lays the header and rows over its start and replaces the file in one step.
 * The checksum comes last, because it covers the action flag, which in turn depends on the rows.
 */
#include "flatmachine/cntview/CntRows.h"

#include "cntformat/CntFile.h"
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileImpl.h"
#include "language/LanguageHelper.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/support/RegularFile.h"
#include "utility/bitmap/FileKinds.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace velmar {
namespace {

// Far above the 65535 pages a CNT file can number.
constexpr qint64 kLargestCntFile = qint64{1} << 28;
constexpr int kMostSystems = 4;

std::optional<QByteArray> ReadWholeFile(const QString& path) {
    auto read = platform::readRegularFile(path, kLargestCntFile);
    // The result holds either the bytes or some other alternative; get_if gives null for the
    // latter, which becomes no value.
    QByteArray* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return std::move(*bytes);
}

// The bytes of the file `path` as far as they can be read: a read that
// fails part of the way keeps what came before, so the rows read so far are
// shown. Nothing when the file cannot be opened or is too large. The pages
// before the end page are counted chunk by chunk, while each chunk is still
// in the cache, as CntPagesOf counts them over the whole.
struct ReadCnt {
    QByteArray bytes;
    std::size_t pages = 0;
};

std::optional<ReadCnt> ReadUpToFault(const QString& path) {
    // Few reads, each small enough to stay in a core's own cache while its
    // pages are counted.
    constexpr qint64 kChunk = qint64{1} << 18;
    QFile file;
    if (platform::openRegularFile(file, path) || file.size() > kLargestCntFile) {
        return std::nullopt;
    }
    // Left uninitialized because the reads fill it; the truncate below cuts off whatever they did
    // not reach.
    ReadCnt cnt{.bytes = QByteArray(file.size(), Qt::Uninitialized)};
    // Starts at 1 to pass over the header block, and keeps its place from one chunk to the next.
    std::size_t next = 1;
    bool ended = false;
    qint64 read = 0;
    while (read < cnt.bytes.size()) {
        const qint64 got =
            file.read(cnt.bytes.data() + read, std::min(kChunk, cnt.bytes.size() - read));
        // Covers an error as well as an early end, such as a file that became shorter after its
        // size was taken.
        if (got <= 0) {
            break;
        }
        read += got;
        const auto* data = reinterpret_cast<const std::uint8_t*>(cnt.bytes.constData());
        const std::span<const std::uint8_t> held(data, static_cast<std::size_t>(read));
        // A page is looked at only once all its bytes are there. With 128-byte records, 300 bytes
        // hold block 1, which ends at 256, while block 2 ends at 384 and waits for the next read.
        for (; !ended && (next + 1) * cntfile::CntRecordBytes <= held.size(); ++next) {
            ended = cntfile::PageIsEnd(cntfile::CntBlockAt(held, next));
        }
    }
    cnt.bytes.truncate(read);
    const std::size_t blocks = static_cast<std::size_t>(read) / cntfile::CntRecordBytes;
    cnt.pages = ended ? next - 1 : (blocks > 0 ? blocks - 1 : 0);
    return cnt;
}

std::span<const std::uint8_t> BytesOf(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// The CNT part of an HCD file, when it is laid out as a CNT file.
std::optional<QByteArray> ReadHcdCntPart(const QString& path) {
    compile::tagHcdBufferInfo parts;
    if (compile::CCompileImpl::CF_5(path, parts, 1, nullptr) == 0) {
        return std::nullopt;
    }
    const std::span<const std::uint8_t> cnt = parts.parts[compile::CntSlot].bytes();
    // A part in the compiler's own layout is refused, since CntRows can only address the pages of
    // a CNT file.
    if (compile::IsCompilerCntPart(cnt)) {
        return std::nullopt;
    }
    // Copies the bytes, because the span refers to the local parts, which are gone after the
    // return.
    return QByteArray(reinterpret_cast<const char*>(cnt.data()),
                      static_cast<qsizetype>(cnt.size()));
}

void PrepareSaveHeader(cntfile::tagPellokCntHeader& header, bool brandMode) {
    if (header.makerMark != cntfile::MakerMarkZD && header.makerMark != cntfile::MakerMarkCX) {
        header = {};
        header.makerMark = brandMode ? cntfile::MakerMarkCX : cntfile::MakerMarkZD;
    }
    header.word1 = 1;
    header.word4 = 2;
    // Cleared so that the old checksum does not enter the sum from which SavedCntBytes works out
    // the new one.
    header.checksum = 0;
    // Starts as set; SavedCntBytes lowers it to 0 at the first row that clears it.
    header.actionFlag = 1;
}

}  // namespace

int ShownSystems(int systems) {
    return std::clamp(systems, 2, kMostSystems);
}

// The file is passed on by copy, not moved: a move in the same argument list could empty it before
// its pages are counted. QByteArray shares its data, so the copy duplicates no bytes.
CntRows::CntRows(QByteArray file) : CntRows(file, cntfile::CntPagesOf(BytesOf(file))) {}

CntRows::CntRows(QByteArray file, std::size_t pages) : m_file(std::move(file)) {
    const std::span<const std::uint8_t> bytes = BytesOf(m_file);
    if (bytes.size() < cntfile::CntRecordBytes) {
        return;
    }
    header = cntfile::tagPellokCntHeader::FromBytes(cntfile::CntBlockAt(bytes, 0));
    m_count = pages;
}

// The returned view points into m_file, so it must not be used after SetRow or after the rows are
// gone. An index past the end throws, which also covers Row.
cntfile::CntRecordView CntRows::Record(std::size_t index) const {
    if (index >= m_count) {
        throw std::out_of_range("no such CNT row");
    }
    return cntfile::CntBlockAt(BytesOf(m_file), index + 1);
}

// Encodes the row over its own record, so the length and the other rows stay the same. If the
// bytes are shared with a copy of this object, data() detaches them first and the copy keeps the
// old row.
void CntRows::SetRow(std::size_t index, const cntfile::tagPellokCntPage& row) {
    if (index >= m_count) {
        throw std::out_of_range("no such CNT row");
    }
    const cntfile::CntRecord record = row.ToBytes();
    std::memcpy(m_file.data() + cntfile::CntRecordBytes * (index + 1), record.data(),
                record.size());
}

std::optional<ShownCnt> ReadShownCnt(const QString& path) {
    // CntRows would take a shorter file as an empty one with a blank header, so it is turned away
    // here.
    const auto enough = [](const QByteArray& bytes) {
        return bytes.size() >= static_cast<qsizetype>(cntfile::CntRecordBytes);
    };
    if (handykit::HasFileNameSuffix(path, u".HCD")) {
        std::optional<QByteArray> part = ReadHcdCntPart(path);
        if (!part || !enough(*part)) {
            return std::nullopt;
        }
        return ShownCnt{.rows = CntRows(std::move(*part)), .source = CntSource::HcdPart};
    }
    std::optional<ReadCnt> cnt = ReadUpToFault(path);
    if (!cnt || !enough(cnt->bytes)) {
        return std::nullopt;
    }
    return ShownCnt{.rows = CntRows(std::move(cnt->bytes), cnt->pages),
                    .source = CntSource::CntFile};
}

cntfile::Bytes SavedCntBytes(std::span<const std::uint8_t> old, CntRows& rows, int systems,
                             bool brandMode) {
    PrepareSaveHeader(rows.header, brandMode);
    const auto checked = static_cast<std::size_t>(ShownSystems(systems));
    std::uint32_t sum = 0;
    // Starts with one blank record that holds the header's place until its flag and checksum are
    // known.
    cntfile::Bytes bytes(cntfile::CntRecordBytes);
    bytes.reserve(std::max(old.size(), cntfile::CntRecordBytes * (rows.size() + 1)));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cntfile::CntRecordView record = rows.Record(i);
        sum = cntfile::AddBlockSum(record, sum);
        // Once a row has cleared the flag it stays 0, and later rows are no longer tested.
        if (rows.header.actionFlag == 1 && cntfile::ClearsActionFlag(record, checked)) {
            rows.header.actionFlag = 0;
        }
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    // Unsigned arithmetic wraps, so the total comes to 0: if rows and header add up to 0x10, the
    // checksum is 0xFFFFFFF0. The header must not change after this.
    rows.header.checksum = 0u - cntfile::AddBlockSum(rows.header.ToBytes(), sum);
    const cntfile::CntRecord header = rows.header.ToBytes();
    std::copy(header.begin(), header.end(), bytes.begin());
    // With six rows and an old file of ten blocks, blocks 0 to 6 are new and blocks 7 to 9 are
    // carried over.
    if (old.size() > bytes.size()) {
        bytes.insert(bytes.end(), old.begin() + static_cast<std::ptrdiff_t>(bytes.size()),
                     old.end());
    }
    return bytes;
}

bool SaveCntRows(const QString& path, CntRows& rows, int systems, bool brandMode,
                 QString& problem) {
    const std::optional<QByteArray> old = ReadWholeFile(path);
    if (!old) {
        problem = CLanguageHelper::GetLangString(u"The file %1 cannot be opened."_qs)
                      .arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Works on a copy so that a failed write leaves the caller's header untouched. Only the header
    // is copied back, since building the bytes does not alter the rows.
    CntRows saved = rows;
    if (!WriteMachineFile(path, SavedCntBytes(BytesOf(*old), saved, systems, brandMode), problem)) {
        return false;
    }
    rows.header = saved.header;
    return true;
}

bool WriteMachineFile(const QString& path, std::span<const std::uint8_t> bytes, QString& problem) {
    QString reason;
    if (platform::writeFileAtomically(path,
                                      QByteArrayView(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<qsizetype>(bytes.size())),
                                      &reason)) {
        return true;
    }
    problem = CLanguageHelper::GetLangString(u"The file %1 could not be saved:\n%2"_qs)
                  .arg(QDir::toNativeSeparators(path), reason);
    return false;
}

}  // namespace velmar
