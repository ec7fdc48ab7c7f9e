// The whole compile over small patterns made from any bytes: it either
// succeeds with a CNT file set that reads back with a valid checksum, or
// fails and leaves no machine file behind.
//
// Input: width, height and settings bytes, then per row one byte of option
// columns, then the pattern's pixels row by row; then per row a knit-mode
// byte and a backing-kind byte (0 knits the row plain), carrier record 1 of
// the carrier file, and the jacquard colours or intarsia carriers row by
// row (missing bytes are 0). Option byte bit 7 marks the row in economy
// loop 1.

#include "cntcompiler/tests/InProcessCompile.h"
#include "cntcompiler/tests/TestBitmap.h"
#include "cntformat/CntFileSet.h"
#include "fuzz/FuzzTarget.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <span>

namespace {

using vekfuzz::require;

constexpr std::uint32_t OptionColumns = 110;
constexpr std::uint8_t Carrier = 3;
constexpr std::size_t CarrierRecordBytes = 64;  // of the record's 256; the rest read 0

class Bytes {
public:
    explicit Bytes(std::span<const std::uint8_t> data) : m_data(data) {}
    std::uint8_t Next() { return m_at < m_data.size() ? m_data[m_at++] : 0; }

private:
    std::span<const std::uint8_t> m_data;
    std::size_t m_at = 0;
};

void WriteFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    require(file.open(QIODevice::WriteOnly));
    require(file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()));
}

std::vector<std::uint8_t> ReadFile(const QString& path) {
    QFile file(path);
    require(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return {bytes.begin(), bytes.end()};
}

// The option columns one row byte sets; every row knits with carrier 3
// unless bit 5 takes it away.
void SetOptions(pellok::test::TestBitmap& options, std::uint32_t row, unsigned bits) {
    options.Set(12, row, bits & 1U);
    options.Set(101, row, (bits >> 1) & 1U);
    options.Set(102, row, static_cast<std::uint8_t>(((bits >> 2) & 3U) % 3));
    options.Set(18, row, (bits >> 4) & 1U);
    options.Set(59, row, (bits >> 5) & 1U ? 0 : Carrier);
    options.Set(15, row, (bits >> 6) & 1U);
    options.Set(1, row, (bits >> 7) & 1U);
}

// A non-zero knit-mode byte makes the row a jacquard row of 2 to 6 colours
// knitted by carrier record 1, with its back mode; the kind byte gives its
// backing kind, mirrored when its top bit is set. Three of eight modes make
// it an intarsia row of kind 81, 181 or 182 instead, the kind byte giving
// its safety distance and links; with bit 6 of the kind byte they make it a
// V-neck row of kind 91 or 191 (partners from carrier record 1).
void SetKnitMode(pellok::test::TestBitmap& options, std::uint32_t row, unsigned mode,
                 unsigned kind) {
    if (mode == 0) {
        return;
    }
    options.Set(56, row, 1);
    if (const unsigned intarsia = mode % 8; intarsia >= 5 && (kind & 0x40U) != 0) {
        options.Set(54, row, 91);
        options.Set(55, row, static_cast<std::uint8_t>(intarsia % 2 + 1));
        return;
    }
    if (const unsigned intarsia = mode % 8; intarsia >= 5) {
        options.Set(54, row, 81);
        options.Set(55, row, static_cast<std::uint8_t>(intarsia - 4));
        options.Set(10, row, static_cast<std::uint8_t>(kind % 16));
        options.Set(21, row, (kind >> 4) & 1U);
        options.Set(22, row, (kind >> 5) & 1U);
        return;
    }
    options.Set(54, row, static_cast<std::uint8_t>(21 + 10 * (mode % 5)));
    options.Set(55, row, static_cast<std::uint8_t>(kind % 21 + ((kind & 0x80U) != 0 ? 100 : 0)));
    options.Set(104, row, static_cast<std::uint8_t>((mode >> 4) % 8));
}

QStringList Settings(unsigned bits, const QString& pattern) {
    QStringList words{u"FILE="_qs + pattern, u"QUIET=1"_qs, u"LANGUAGE=english"_qs};
    for (const auto& [bit, key] : {std::pair{0U, u"1X1CONVERSION=1"_qs},
                                   {1U, u"1X1NEWCONVERSION=1"_qs},
                                   {2U, u"FBTRANSFER=1"_qs},
                                   {3U, u"NEWBACKGROUND=1"_qs},
                                   {4U, u"JACQUARDCONNECT=1"_qs},
                                   {5U, u"TUCKPOSITION=1"_qs},
                                   {6U, u"SPEEDOPTIMIZATION=1"_qs},
                                   {7U, u"BACKMODE=1"_qs}}) {
        if ((bits >> bit) & 1U) {
            words << key;
        }
    }
    return words << u"TUCKDISTANCE=4"_qs << u"TUCKINTERVAL=2"_qs << u"INTARSIASAFE=3"_qs
                 << u"VNECKSAFE=3"_qs;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir userData;
    qputenv("VEK_DATA_DIR", userData.path().toUtf8());
    qputenv("VEK_CONFIG_DIR", userData.path().toUtf8());

    Bytes input(std::span(data, size));
    const std::uint32_t width = 7 + input.Next() % 58U;
    const std::uint32_t height = 1 + input.Next() % 24U;
    const std::uint8_t settingBits = input.Next();
    pellok::test::TestBitmap options(OptionColumns, height);
    for (std::uint32_t row = 0; row < height; ++row) {
        SetOptions(options, row, input.Next());
    }
    pellok::test::TestBitmap knit(width, height);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t needle = 0; needle < width; ++needle) {
            knit.Set(needle, row, input.Next());
        }
    }

    for (std::uint32_t row = 0; row < height; ++row) {
        const unsigned mode = input.Next();
        SetKnitMode(options, row, mode, input.Next());
    }
    std::vector<std::uint8_t> carrierFile(16, 0);
    std::fill_n(carrierFile.begin(), 8, 1);  // carriers 1 to 8 from the left
    for (std::size_t at = 0; at < CarrierRecordBytes; ++at) {
        carrierFile.push_back(input.Next());
    }
    pellok::test::TestBitmap jacquard(width, height);
    for (std::uint32_t row = 0; row < height; ++row) {
        for (std::uint32_t needle = 0; needle < width; ++needle) {
            jacquard.Set(needle, row, input.Next());
        }
    }

    const QTemporaryDir folder;
    const auto path = [&](const QString& extension) {
        return QDir(folder.path()).filePath(u"f."_qs + extension);
    };
    WriteFile(path(u"BMP"_qs), knit.File());
    WriteFile(path(u"OPT"_qs), options.File());
    WriteFile(path(u"INA"_qs), jacquard.File());
    WriteFile(path(u"YSY"_qs), carrierFile);

    if (pellok::test::CompileInProcess(Settings(settingBits, path(u"BMP"_qs))).succeeded) {
        const std::vector<std::uint8_t> cnt = ReadFile(path(u"CNT"_qs));
        require(cntfile::HasValidCntChecksum(cnt));
        const auto file = cntfile::ReadCntFile(cnt);
        require(file && file->pages.size() % 2 == 0);
        require(cntfile::ReadPatFile(ReadFile(path(u"PAT"_qs))).has_value());
    } else {
        for (const QString& extension : {u"CNT"_qs, u"PAT"_qs, u"SET"_qs, u"PRM"_qs}) {
            require(!QFile::exists(path(extension)));
        }
    }
    require(QDir(folder.path()).entryList({u".*.part"_qs}, QDir::Files | QDir::Hidden).isEmpty());
    return 0;
}
