#include "cntcompiler/routine/CompileRoutine.h"

#include "cntcompiler/engine/OptionColumns.h"
#include "cntcompiler/engine/PatternChecks.h"
#include "cntcompiler/routine/ClosingStages.h"
#include "cntcompiler/routine/CompileMessages.h"
#include "cntcompiler/routine/RowLoop.h"
#include "cntcompiler/routine/WriteFailures.h"
#include "cntformat/CntRecords.h"
#include "cntformat/PatFile.h"
#include "platform/folders/FolderRules.h"
#include "platform/support/ByteOrder.h"

#include <QDir>
#include <QFileInfo>

#include <span>
#include <utility>

namespace pellok {
namespace {

// Far beyond any pattern a machine knits; a larger file is not read into memory.
constexpr qint64 MaxInputBytes = qint64{256} << 20;
constexpr std::uint32_t MinPatternWidth = 7;  // the PAT header line needs its four bytes
constexpr std::uint32_t OptionColumns = 105;
constexpr std::uint8_t EndRowMark = 1;

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxInputBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file.size()));
    if (file.read(reinterpret_cast<char*>(bytes.data()), file.size()) != file.size()) {
        return std::nullopt;
    }
    return bytes;
}

bool Opens(const QString& path) {
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly);
}

// The needles of a line as the PAT width word gives them: the used width up
// to even, doubled when the 1X1 new conversion doubles every line.
std::uint64_t PatLineNeedles(std::uint32_t usedWidth, bool doubled) {
    const std::uint64_t even = std::uint64_t{usedWidth} + usedWidth % 2;
    return doubled ? 2 * even : even;
}

bool IsEightBitBitmap(const std::optional<PackedBitmap>& bitmap) {
    return bitmap && bitmap->HasEightBitPixels();
}

std::optional<PackedBitmap> BitmapOf(const std::optional<std::vector<std::uint8_t>>& file) {
    return file ? PackedBitmap::FromFile(*file) : std::nullopt;
}

}  // namespace

CompileRoutine::CompileRoutine(CompileEnvironment environment) : m_env(std::move(environment)) {}

CompileOutcome CompileRoutine::Run() {
    const std::optional<PatternFileNames> names = ChoosePattern();
    if (!names) {
        return m_env.choosePattern ? CompileOutcome::Cancelled : CompileOutcome::Failed;
    }
    const PatternLock lock(names->Pattern());
    if (lock.Status() != PatternLock::State::Held) {
        ShowLockRefused(lock.Status(), names->Pattern());
        return CompileOutcome::Failed;
    }
    CreateRowDirectionFile();
    m_env.progress.Create();
    if (!OpenInputs(*names) || !CreateOutputs(*names)) {
        return CompileOutcome::Failed;
    }
    if (!LoadBitmaps() || !CheckInputs() || !WriteHeaders()) {
        return Fail();
    }
    const int rowCount = CountRows();
    const WriteFailures failures(m_env.messages, m_engine->Writer(), m_outputs);
    RowLoop rows(*m_engine, m_userMicros.get(), m_env.progress, m_env.messages, failures);
    if (!rows.Run(rowCount)) {
        return Fail(rowCount, rows.RowsDone());
    }
    ClosingStages closing(*m_engine, m_outputs, m_rowDirectionFile, m_env.messages, rowCount);
    if (!closing.Run()) {
        return Fail();
    }
    if (const std::optional<QString> blocked = m_outputs.Commit()) {
        m_env.messages.Show(message::WriteFailed, {QDir::toNativeSeparators(*blocked)});
        return Fail();
    }
    closing.ShowSummary();
    return CompileOutcome::Succeeded;
}

// The FILE path when it opens, else the user's choice; a path whose derived
// names would not fit, or would leave the pattern's folder, is refused.
std::optional<PatternFileNames> CompileRoutine::ChoosePattern() {
    QString path = m_env.settings.file;
    if (!Opens(path)) {
        if (!m_env.choosePattern) {
            m_env.messages.Show(message::OpenBmp);
            return std::nullopt;
        }
        const std::optional<QString> chosen = m_env.choosePattern();
        if (!chosen) {
            return std::nullopt;
        }
        path = *chosen;
    }
    std::optional<PatternFileNames> names = PatternFileNames::FromPattern(path);
    if (!names) {
        m_env.messages.Show(path.size() > MaxPatternPathLength ? message::PathTooLong
                                                               : message::NoExtension);
    }
    return names;
}

// Emptied at the start of every compile; only a successful one fills it.
void CompileRoutine::CreateRowDirectionFile() {
    m_rowDirectionFile.setFileName(platform::userDataFolder() + u"AVAIL.YND"_qs);
    m_rowDirectionFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool CompileRoutine::OpenInputs(const PatternFileNames& names) {
    const bool expanded = m_env.settings.exp;
    const auto fail = [this](const MessagePair& message) {
        m_env.messages.Show(message);
        return false;
    };

    std::optional<Bytes> pattern = ReadWholeFile(names.PatternInput(expanded));
    if (!pattern) {
        return fail(message::OpenBmp);
    }
    m_patternFile = std::move(*pattern);
    m_oneByOneFile = ReadWholeFile(names.Replaced(u"1X1"_qs));

    // A short file leaves the carriers it does not cover out of use.
    QFile carrierSides(names.Replaced(u"YSY"_qs));
    if (!carrierSides.open(QIODevice::ReadOnly) ||
        carrierSides.read(reinterpret_cast<char*>(m_carrierStartSides.data()),
                          static_cast<qint64>(m_carrierStartSides.size())) < 0) {
        return fail(message::OpenYsy);
    }

    std::optional<Bytes> option = ReadWholeFile(names.Input(u"OPT"_qs, expanded));
    if (!option) {
        return fail(message::OpenOpt);
    }
    m_optionFile = std::move(*option);
    std::optional<Bytes> intarsia = ReadWholeFile(names.Input(u"INA"_qs, expanded));
    if (!intarsia) {
        return fail(message::OpenIna);
    }
    m_intarsiaFile = std::move(*intarsia);

    auto userMicros = std::make_unique<QFile>(names.Replaced(u"UWD"_qs));
    if (userMicros->open(QIODevice::ReadOnly)) {
        m_userMicros = std::move(userMicros);
    }
    m_jacquardFile = ReadWholeFile(names.Input(u"JQD"_qs, expanded));
    return true;
}

void CompileRoutine::ShowLockRefused(PatternLock::State state, const QString& pattern) const {
    if (state == PatternLock::State::HeldElsewhere) {
        m_env.messages.Show(message::PatternBusy, {QDir::toNativeSeparators(pattern)});
    } else {
        m_env.messages.Show(message::OpenBmp);
    }
}

bool CompileRoutine::CreateOutputs(const PatternFileNames& names) {
    if (!m_outputs.Repair(names.Replaced({}))) {
        m_env.messages.Show(message::RepairFailed,
                            {QDir::toNativeSeparators(QFileInfo(names.Pattern()).path())});
        return false;
    }
    const QString pat = m_env.settings.oneByOneNewConversion ? u"PAH"_qs : u"PAT"_qs;
    const std::array outputs{
        std::tuple{OutputFile::Pat, pat, message::CreatePat},
        std::tuple{OutputFile::Set, u"SET"_qs, message::CreateSet},
        std::tuple{OutputFile::Prm, u"PRM"_qs, message::CreatePrm},
        std::tuple{OutputFile::Cnt, u"CNT"_qs, message::CreateCnt},
        std::tuple{OutputFile::Ytx, u"YTX"_qs, message::CreateYtx},
    };
    for (const auto& [which, extension, failure] : outputs) {
        if (!m_outputs.Create(which, names.Replaced(extension))) {
            m_env.messages.Show(failure);
            return false;
        }
    }
    return true;
}

// Side bitmaps the rows read must be whole 8-bit bitmaps; the pattern's own
// depth is the palette check's to report.
bool CompileRoutine::LoadBitmaps() {
    m_state = std::make_unique<CompileState>(m_env.settings, m_env.brandMode);
    m_engine = std::make_unique<CCntEngine>(*m_state);
    m_state->cntFile = &m_outputs.File(OutputFile::Cnt);
    m_state->ytxFile = &m_outputs.File(OutputFile::Ytx);
    m_state->patFile = &m_outputs.File(OutputFile::Pat);
    const auto fail = [this](const MessagePair& message) {
        m_env.messages.Show(message);
        return false;
    };
    m_pattern = PackedBitmap::FromFile(m_patternFile);
    if (!m_pattern) {
        return fail(message::OpenBmp);
    }
    m_option = PackedBitmap::FromFile(m_optionFile);
    if (!IsEightBitBitmap(m_option)) {
        return fail(message::OpenOpt);
    }
    m_intarsia = PackedBitmap::FromFile(m_intarsiaFile);
    if (!IsEightBitBitmap(m_intarsia)) {
        return fail(message::OpenIna);
    }
    if (m_oneByOneFile) {
        m_oneByOne = BitmapOf(m_oneByOneFile);
        if (!IsEightBitBitmap(m_oneByOne)) {
            return fail(message::Invalid1x1);
        }
    }
    if (m_jacquardFile) {
        m_jacquard = BitmapOf(m_jacquardFile);
        if (!IsEightBitBitmap(m_jacquard)) {
            return fail(message::InvalidJqd);
        }
    }
    m_state->knitBitmap = &*m_pattern;
    m_state->optionBitmap = &*m_option;
    for (std::size_t carrier = 0; carrier < CarrierCount; ++carrier) {
        const std::uint8_t side = m_carrierStartSides[carrier];
        m_state->carrierSide[carrier] = side == 1 ? 'L' : side == 2 ? 'R' : side;
    }
    m_state->carrierStartSide = m_state->carrierSide;
    return true;
}

// No pixel of the pattern is read before its palette has passed, and no
// file is written before the pattern's width fits the PAT width word.
bool CompileRoutine::CheckInputs() {
    if (m_pattern->ColourCount() != 256 || !m_pattern->HasEightBitPixels()) {
        m_env.messages.Show(message::BmpColour);
        return false;
    }
    if (m_option->Width() < OptionColumns || m_option->Height() < m_pattern->Height()) {
        m_env.messages.Show(message::OptSize);
        return false;
    }
    m_state->usedWidth = m_pattern->UsedWidth();
    const PatternChecks checks(m_engine->Lookups(), m_env.messages);
    if (!checks.CheckCamConflicts() || !checks.CheckOptionColumns()) {
        return false;
    }
    if (m_state->usedWidth < MinPatternWidth) {
        m_env.messages.Show(message::NarrowPattern);
        return false;
    }
    if (PatLineNeedles(m_state->usedWidth, m_env.settings.oneByOneNewConversion) >
        cntfile::MaxPatLineNeedles) {
        return WriteFailures(m_env.messages, m_engine->Writer(), m_outputs)
            .Limit(cntfile::FormatLimit::PatLineTooWide);
    }
    return true;
}

// The PAT header line holds the used width and the bitmap height; the CNT
// header is completed after the last page.
bool CompileRoutine::WriteHeaders() {
    const std::uint32_t width = m_state->usedWidth;
    QByteArray headerLine((width + 1) / 2, '\0');
    const std::uint32_t height = m_pattern->Height();
    const std::span line(reinterpret_cast<std::uint8_t*>(headerLine.data()),
                         static_cast<std::size_t>(headerLine.size()));
    platform::storeLe16(line, 0, static_cast<std::uint16_t>(width));
    platform::storeLe16(line, 2, static_cast<std::uint16_t>(height));
    const cntfile::CntRecord cntHeader =
        cntfile::tagPellokCntHeader::ForCompile(m_env.brandMode, m_env.settings.oneByOneConversion)
            .ToBytes();
    const std::array writes{
        std::pair{OutputFile::Pat, headerLine},
        std::pair{OutputFile::Cnt, QByteArray(reinterpret_cast<const char*>(cntHeader.data()),
                                              static_cast<qsizetype>(cntHeader.size()))},
    };
    for (const auto& [which, bytes] : writes) {
        QFile& file = m_outputs.File(which);
        if (file.write(bytes) != bytes.size()) {
            m_env.messages.Show(message::WriteFailed,
                                {QDir::toNativeSeparators(m_outputs.NameOf(file))});
            return false;
        }
    }
    return true;
}

// The bitmap's height, unless a row marks the end in column 95 first.
int CompileRoutine::CountRows() const {
    const std::uint32_t height = m_pattern->Height();
    for (std::uint32_t row = 0; row < height; ++row) {
        if (m_option->Pixel(optioncolumn::EndRow, row) == EndRowMark) {
            return static_cast<int>(row) + 1;
        }
    }
    return static_cast<int>(height);
}

// The failure summary only for a failure among the rows; then the working
// copies go, and the file set of an earlier compile stays as it was.
CompileOutcome CompileRoutine::Fail(std::optional<int> rowCount, int rowsDone) {
    if (rowCount && *rowCount != rowsDone) {
        m_env.messages.Show(message::FailureSummary, {*rowCount, rowsDone});
    }
    m_outputs.Abandon();
    // Only a compile whose file set is in place leaves its row directions.
    m_rowDirectionFile.resize(0);
    return CompileOutcome::Failed;
}

}  // namespace pellok
