/*
 * Brings the machine files to their final form once the last pattern row is compiled. Run calls
 * the stages in a fixed order and stops at the first that returns false, while the warnings
 * between them never stop it. The stages share the engine's compile state: the PAT closing lines
 * round its width up to even, and the PAT conversion later relies on that width. Stages that need
 * finished content read it back through ReadAll, and changes go out through WriteAt, which reports
 * its own failure. The pages must be checked before the PAT conversion, because that replaces the
 * lines the needle check looks at.
 */
#include "cntcompiler/routine/ClosingStages.h"

#include "cntcompiler/engine/CarrierSides.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/PageChecks.h"
#include "cntformat/CntFile.h"
#include "cntformat/PatFile.h"
#include "cntformat/SideFiles.h"
#include "platform/support/ByteOrder.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

namespace pellok {
namespace {

using cntfile::PassSystems;

// Must equal the number of periods written in WritePatClosingLines. ConvertPatFile also counts
// back by it from the end of the file to find the lines whose needles it doubles in full.
constexpr int ClosingLines = 2;
// The smallest distance between the last expand row and the first clamp row that passes without a
// warning: 80 for a needles setting up to ShortNipNeedles, 120 above it.
constexpr int ShortNipLimit = 80;
constexpr int LongNipLimit = 120;
constexpr unsigned ShortNipNeedles = 7;

// Needle i of the first closing line has code (i mod 6) + 1, of the second
// (i mod 3) + 1.
cntfile::Bytes ClosingLine(std::size_t width, std::size_t period) {
    // With width 8 and period 6 the codes are 1 2 3 4 5 6 1 2; with period 3 they are 1 2 3 1 2 3
    // 1 2.
    cntfile::PatLine codes(width);
    for (std::size_t i = 0; i < width; ++i) {
        codes[i] = static_cast<std::uint8_t>(i % period + 1);
    }
    return cntfile::EncodePatLine(codes);
}

// Ordinary lines keep their needles on the even needles of the doubled line;
// the closing lines fill both needles of each pair.
cntfile::Bytes DoubledPatLine(std::span<const std::uint8_t> line, std::size_t width, bool closing) {
    // Codes 3 5 become 3 0 5 0 in an ordinary line and 3 3 5 5 in a closing line. The zeros come
    // from the fill of the doubled line, so the odd needles need no branch of their own.
    const cntfile::PatLine codes = cntfile::DecodePatLine(line, width);
    cntfile::PatLine doubled(2 * width, 0);
    for (std::size_t i = 0; i < width; ++i) {
        doubled[2 * i] = codes[i];
        if (closing) {
            doubled[2 * i + 1] = codes[i];
        }
    }
    return cntfile::EncodePatLine(doubled);
}

// Carriers 1 to 8 are named by their number, carriers 9 to 16 as 11 to 18.
QString CarrierName(int carrier) {
    // Carrier 8 stays 8, carrier 9 becomes 11 and carrier 16 becomes 18.
    return QString::number(carrier <= 8 ? carrier : carrier + 2);
}

}  // namespace

// The object keeps references, so the engine, files, messages, loops and progress sink must
// outlive it. m_state is the engine's own state and not a copy: a width or line count changed here
// is changed for the engine too.
ClosingStages::ClosingStages(CCntEngine& engine, OutputFiles& outputs, QFile& rowDirectionFile,
                             const ProgramMessages& messages, EconomyLoops& economy,
                             ProgressSink& progress, int rowCount)
    : m_engine(engine),
      m_state(engine.State()),
      m_outputs(outputs),
      m_rowDirectionFile(rowDirectionFile),
      m_messages(messages),
      m_economy(economy),
      m_progress(progress),
      m_failures(messages, engine, outputs),
      m_rowCount(rowCount) {}

bool ClosingStages::Run() {
    // Stored lines go out first, because the closing lines are appended at whatever end the PAT
    // file then has.
    if (!m_engine.Assignment().WriteStoredLines()) {
        return m_failures.File(m_outputs.File(OutputFile::Pat));
    }
    WarnStitchesWithoutCarrier();
    // SET comes first because it takes the width before the closing lines round it up: for 7
    // needles, SET is given 7 and the PAT header 8.
    if (!WriteSetFile() || !WritePatClosingLines()) {
        return false;
    }
    WarnYarnPosition();
    // Economy loops still open after the last row are closed here, so that
    // their records come before the padding of PRM.
    if (!CompletePrm() || !WriteLastPages() || !CheckPagesWritten()) {
        return false;
    }
    WarnNipHeight();
    // The pages are checked against the PAT lines before the PAT file changes.
    if (!CheckPages() || !FinishPatFile() || !CompleteCntHeader()) {
        return false;
    }
    WarnYarnOut();
    return FillRowDirections();
}

void ClosingStages::WarnStitchesWithoutCarrier() const {
    if (const std::optional<int> row = m_state.firstRowOfStitchesWithoutCarrier) {
        m_messages.Show(message::StitchesWithoutCarrier, {*row});
    }
}

bool ClosingStages::WriteSetFile() {
    const cntfile::Bytes set = cntfile::WriteSetFile(static_cast<std::uint16_t>(m_state.usedWidth));
    return WriteAt(m_outputs.File(OutputFile::Set), 0, set);
}

bool ClosingStages::WritePatClosingLines() {
    // Tested before anything is appended, so a full file is refused untouched. A total that
    // exactly reaches MaxPatLines still passes.
    if (static_cast<std::size_t>(m_state.patLineCount + ClosingLines) > cntfile::MaxPatLines) {
        return m_failures.Limit(cntfile::FormatLimit::PatTooManyLines);
    }
    QFile& pat = m_outputs.File(OutputFile::Pat);
    // A copy on purpose: both closing lines are built with the width as it was before the rounding
    // below.
    const std::size_t width = m_state.usedWidth;
    for (const std::size_t period : {std::size_t{6}, std::size_t{3}}) {
        if (!WriteAt(pat, pat.size(), ClosingLine(width, period))) {
            return false;
        }
    }
    // 7 becomes 8, and 8 stays 8.
    m_state.usedWidth += m_state.usedWidth % 2;
    m_state.patLineCount += ClosingLines;
    // Two little-endian words, width then line count, overwrite the first four bytes of the file.
    // They can be written only now, when the closing lines are counted and the width is even.
    std::array<std::uint8_t, 4> sizes{};
    platform::storeLe16(sizes, 0, static_cast<std::uint16_t>(m_state.usedWidth));
    platform::storeLe16(sizes, 2, static_cast<std::uint16_t>(m_state.patLineCount));
    return WriteAt(pat, 0, sizes);
}

void ClosingStages::WarnYarnPosition() const {
    // A set bit marks a carrier whose side differs from its starting side. Start 0101 and end 0110
    // give 0011, so carriers 1 and 2 are named.
    const unsigned moved = LeftMask(m_state.carrierSide) ^ LeftMask(m_state.carrierStartSide);
    if (moved == 0) {
        return;
    }
    QStringList names;
    for (int carrier = 1; carrier <= static_cast<int>(CarrierCount); ++carrier) {
        if ((moved >> (carrier - 1)) & 1u) {
            names << CarrierName(carrier);
        }
    }
    m_messages.Show(message::YarnPosition, {names.join(u',')});
}

bool ClosingStages::CompletePrm() {
    // The order of the two operands matters: Records is read only after the open loops were
    // closed, so it holds their records as well.
    return m_economy.CloseOpenLoops(m_state.ShownRow(m_state.currentRow)) &&
           WriteAt(m_outputs.File(OutputFile::Prm), 0, cntfile::WritePrmFile(m_economy.Records()));
}

bool ClosingStages::WritePage(int mode) {
    // The right side runs only when the page was not written; it reports the failure and supplies
    // the result.
    return m_engine.Writer().WritePage(mode) || m_failures.Page();
}

bool ClosingStages::WriteLastPages() {
    // A front line other than 0 in one of the pass's systems means that the last pass was
    // requested but has not been written yet.
    const auto& systems = m_state.rowRequest.systems;
    const bool pending =
        std::any_of(systems.begin(), systems.begin() + PassSystems,
                    [](const tagCntSystemEntry& entry) { return entry.frontLine != 0; });
    if (pending && !WritePage(0)) {
        return false;
    }
    // The parity is read after the pending pass has gone out. The operator is warned only once the
    // extra page is really written.
    if (m_state.pageNumber % 2 == 0) {
        if (!WritePage(0)) {
            return false;
        }
        m_messages.Show(message::EmptyLastPage);
    }
    QFile& ytx = m_outputs.File(OutputFile::Ytx);
    // Mode 1 writes the end mark, so no page may follow it. The flushes bring out a write error
    // still held in a buffer while this stage can fail for it.
    if (!WritePage(1) || !Flush(m_outputs.File(OutputFile::Cnt)) || !Flush(ytx)) {
        return false;
    }
    if (m_state.writer.ytxRecordsWritten == 0) {
        m_outputs.Drop(OutputFile::Ytx);
    }
    return true;
}

bool ClosingStages::CheckPagesWritten() const {
    if (m_state.writer.pagesWritten > 0) {
        return true;
    }
    m_messages.Show(message::NoCntPage);
    return false;
}

void ClosingStages::WarnNipHeight() const {
    const WriterCounters& counters = m_state.writer;
    // Row 0 stands for no expand row, which leaves no distance to measure.
    if (counters.lastExpandRow == 0) {
        return;
    }
    // The cast sends a negative needles setting to the long limit, since it becomes a very large
    // unsigned number.
    const int limit = static_cast<unsigned>(m_state.settings.needles) <= ShortNipNeedles
                          ? ShortNipLimit
                          : LongNipLimit;
    // With limit 80, an expand row 10 and a clamp row 89 are 79 apart and warn; clamp row 90 does
    // not.
    if (counters.firstClampRow - counters.lastExpandRow < limit) {
        m_messages.Show(message::NipHeight);
    }
}

// The PAT file is read only for a racked page: the line-number check reads
// the pages alone.
bool ClosingStages::CheckPages() {
    const std::optional<QByteArray> cntBytes = ReadAll(m_outputs.File(OutputFile::Cnt));
    if (!cntBytes) {
        return false;
    }
    const std::span<const std::uint8_t> cnt = BytesOf(*cntBytes);
    if (cnt.size() < cntfile::CntRecordBytes) {  // not even the header
        return m_failures.File(m_outputs.File(OutputFile::Cnt));
    }
    // The page index counts from 0, hence the + 1: index 24 of 50 pages shows 50 percent.
    // Multiplying before dividing keeps the integer result from dropping to 0. With a racked page
    // both checks get this callback, one after the other.
    const pagechecks::PageProgress progress = [this](std::size_t page) {
        constexpr int Checking = 1;
        m_progress.SetProgress(0, static_cast<int>(page + 1) * 100 / m_state.pageNumber, Checking);
    };
    if (pagechecks::HasRackedPage(cnt)) {
        const std::optional<QByteArray> patBytes = ReadAll(m_outputs.File(OutputFile::Pat));
        if (!patBytes) {
            return false;
        }
        const std::optional<cntfile::PatFileView> pat =
            cntfile::PatFileView::Of(BytesOf(*patBytes));
        if (!pat) {
            return m_failures.File(m_outputs.File(OutputFile::Pat));
        }
        if (const auto collision = pagechecks::FindNeedleCollision(cnt, *pat, progress)) {
            m_messages.Show(message::NeedleCollision, {collision->row, collision->column});
            return false;
        }
    }
    if (const std::optional<int> row = pagechecks::FindPatLineJump(cnt, progress)) {
        m_messages.Show(message::PatLineJump, {*row});
        return false;
    }
    return true;
}

bool ClosingStages::FinishPatFile() {
    return m_state.settings.oneByOneNewConversion ? ConvertPatFile() : PadPatFile();
}

bool ClosingStages::PadPatFile() {
    QFile& pat = m_outputs.File(OutputFile::Pat);
    if (pat.size() % 2 == 0) {
        return true;
    }
    // One zero byte: a file of 101 bytes grows to 102.
    const std::array<std::uint8_t, 1> pad{};
    return WriteAt(pat, pat.size(), pad);
}

// The header line keeps its line count and takes the doubled width; the
// last two lines are the closing lines.
bool ClosingStages::ConvertPatFile() {
    QFile& pah = m_outputs.File(OutputFile::Pat);
    const std::optional<QByteArray> read = ReadAll(pah);
    if (!read) {
        return false;
    }
    const std::span<const std::uint8_t> old = BytesOf(*read);
    const std::size_t width = m_state.usedWidth;
    // The width is already even here, as WritePatClosingLines left it. Calling this stage earlier
    // would cut the file at other line borders.
    const std::size_t lineBytes = cntfile::PatLineBytes(width);
    // The header line holds the two size words; the routine refuses narrower patterns.
    if (lineBytes < sizeof(std::uint16_t) * 2) {
        return m_failures.File(pah);
    }
    // The division drops an incomplete line at the end.
    const std::size_t lines = old.size() / lineBytes;
    Bytes converted;
    // Room for width bytes per converted line and one padding byte.
    converted.reserve(lines * width + 1);
    for (std::size_t index = 0; index < lines; ++index) {
        const auto line = old.subspan(index * lineBytes, lineBytes);
        if (index == 0) {
            // The old header line is copied to the front of a longer, zeroed one, then its first
            // word is replaced: width 200 becomes 400. The line count in the second word stays, as
            // the number of lines does not change.
            Bytes header(width, 0);
            std::copy(line.begin(), line.end(), header.begin());
            platform::storeLe16(header, 0, static_cast<std::uint16_t>(2 * width));
            converted.insert(converted.end(), header.begin(), header.end());
        } else {
            // Of 10 lines, indexes 8 and 9 count as closing lines.
            const Bytes doubled = DoubledPatLine(line, width, index + ClosingLines >= lines);
            converted.insert(converted.end(), doubled.begin(), doubled.end());
        }
    }
    if (converted.size() % 2 == 1) {
        converted.push_back(0);
    }

    // The converted lines take the place of the .PAH lines, and the file set
    // holds a PAT file of that name instead.
    if (!pah.resize(0) || !WriteAt(pah, 0, converted)) {
        return m_failures.File(pah);
    }
    QString path = m_outputs.NameOf(pah);
    // Only the last letter changes, .PAH to .PAT, so the path must not be empty.
    path.back() = u'T';
    m_outputs.Retarget(OutputFile::Pat, path);
    return true;
}

bool ClosingStages::CompleteCntHeader() {
    QFile& cnt = m_outputs.File(OutputFile::Cnt);
    std::optional<QByteArray> read = ReadAll(cnt);
    if (!read) {
        return false;
    }
    // A writable view of the bytes in memory: the edits below reach the file only with the WriteAt
    // at the end.
    const std::span file(reinterpret_cast<std::uint8_t*>(read->data()),
                         static_cast<std::size_t>(read->size()));
    if (m_state.settings.oneByOneNewConversion) {
        // Starts behind the header record and stops before an incomplete one. Racking 3 becomes 6,
        // matching the doubled needles of the PAT file; the result is kept in 8 bits.
        for (std::size_t at = cntfile::CntRecordBytes; at + cntfile::CntRecordBytes <= file.size();
             at += cntfile::CntRecordBytes) {
            const auto block = file.subspan(at).first<cntfile::CntRecordBytes>();
            cntfile::tagPellokCntPage page = cntfile::tagPellokCntPage::FromBytes(block);
            page.racking = static_cast<std::uint8_t>(2 * page.racking);
            const cntfile::CntRecord bytes = page.ToBytes();
            std::copy(bytes.begin(), bytes.end(), block.begin());
        }
    }
    // Runs after the doubling, so that what it derives from the pages fits the bytes that are
    // written.
    if (!cntfile::CompleteCntHeader(file)) {
        return m_failures.File(cnt);
    }
    return WriteAt(cnt, 0, file);
}

void ClosingStages::WarnYarnOut() const {
    const WriterCounters& counters = m_state.writer;
    // Without a used clamp there is no warning, whatever carriers are marked. Bit 0 is carrier 1,
    // so 101 lists "1,3".
    if (counters.carriersNotTakenOut == 0 || counters.clampUsed == 0) {
        return;
    }
    QStringList carriers;
    for (int carrier = 1; carrier <= 8; ++carrier) {
        if ((counters.carriersNotTakenOut >> (carrier - 1)) & 1u) {
            carriers << QString::number(carrier);
        }
    }
    m_messages.Show(message::YarnOut, {carriers.join(u',')});
}

int ClosingStages::KnitEfficiency(int pages, int idleSlots) {
    if (pages <= 0) {
        return 0;
    }
    // 10 pages have 30 system slots; with 4 idle, 26 x 100 / 30 gives 86. The subtraction is
    // unsigned, so idleSlots must lie between 0 and three times the pages.
    const auto systemSlots = 3u * static_cast<unsigned>(pages);
    return static_cast<int>((systemSlots - static_cast<unsigned>(idleSlots)) * 100u / systemSlots);
}

// Not part of Run: the caller shows it separately, from the counters the writer has gathered.
void ClosingStages::ShowSummary() const {
    const WriterCounters& counters = m_state.writer;
    m_messages.ShowInformation(message::Summary,
                               {counters.pagesWritten, m_engine.Lines().Count(),
                                KnitEfficiency(counters.pagesWritten, counters.emptySystemSlots)});
}

// The first page that knits a row with yarn on the second bed half gives
// the row's direction: 1 for an even page index, 2 for an odd one.
bool ClosingStages::FillRowDirections() {
    const std::optional<QByteArray> cnt = ReadAll(m_outputs.File(OutputFile::Cnt));
    if (!cnt) {
        return false;
    }
    const std::span<const std::uint8_t> file = BytesOf(*cnt);
    // One byte per pattern row; 0 remains for a row that no page below claims. A negative row
    // count gives an empty list.
    Bytes directions(static_cast<std::size_t>(std::max(m_rowCount, 0)), 0);
    const std::size_t pages = cntfile::CntPagesOf(file);
    for (std::size_t i = 0; i < pages; ++i) {
        // Block 0 is the header, so page index i is block i + 1.
        const cntfile::CntRecordView page = cntfile::CntBlockAt(file, i + 1);
        for (std::size_t system = 1; system <= PassSystems; ++system) {
            const std::uint16_t carriers = cntfile::PageCarrierWord(page, system);
            if (cntfile::PagePatLine(page, system, true) == 0 || carriers == 0 ||
                carriers == cntfile::tagPellokCntPage::NoCarrier) {
                continue;
            }
            // Knit rows count from 1. Row 0 gives index -1 and is skipped by the range test.
            const int index = cntfile::PageKnitRow(page, system) - 1;
            // Only an entry still 0 is filled, so later pages cannot change a row's direction. A
            // row first met on page index 2 gets 1, on index 3 it gets 2.
            if (index >= 0 && index < m_rowCount &&
                directions[static_cast<std::size_t>(index)] == 0) {
                directions[static_cast<std::size_t>(index)] = i % 2 == 0 ? 1 : 2;
            }
        }
    }
    // The machine files are complete without it: a row-direction file that
    // did not open or cannot be written is not reported.
    const Bytes bytes = cntfile::WriteRowDirections(directions);
    if (m_rowDirectionFile.isOpen() && m_rowDirectionFile.seek(0)) {
        m_rowDirectionFile.write(reinterpret_cast<const char*>(bytes.data()),
                                 static_cast<qint64>(bytes.size()));
        m_rowDirectionFile.flush();
    }
    return true;
}

std::optional<QByteArray> ClosingStages::ReadAll(QFile& file) const {
    // A failed seek leaves the array empty, and the size comparison then catches it like a short
    // read. The readable test covers an empty file, where both sizes are 0.
    QByteArray bytes = file.seek(0) ? file.readAll() : QByteArray();
    if (bytes.size() != file.size() || !file.isReadable()) {
        m_messages.Show(message::ReadFailed, {QDir::toNativeSeparators(m_outputs.NameOf(file))});
        return std::nullopt;
    }
    return bytes;
}

std::span<const std::uint8_t> ClosingStages::BytesOf(const QByteArray& bytes) {
    // The span points into the array, which must stay alive and unchanged while the span is used.
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

bool ClosingStages::WriteAt(QFile& file, qint64 at, std::span<const std::uint8_t> bytes) const {
    const auto size = static_cast<qint64>(bytes.size());
    // A write that takes fewer bytes than asked counts as a failure, and so does a failing flush.
    // Bytes beyond the written range stay as they were.
    if (file.seek(at) && file.write(reinterpret_cast<const char*>(bytes.data()), size) == size) {
        return Flush(file);
    }
    return m_failures.File(file);
}

bool ClosingStages::Flush(QFile& file) const {
    return file.flush() || m_failures.File(file);
}

}  // namespace pellok
