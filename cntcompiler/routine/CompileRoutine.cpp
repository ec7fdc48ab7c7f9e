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

#include <algorithm>
#include <array>
#include <iostream>
#include <span>
#include <tuple>
#include <utility>

namespace pellok {
namespace {

constexpr std::uint32_t MinPatternWidth = 7;  // the PAT header line needs its four bytes
constexpr std::uint32_t OptionColumns = 105;

// The needles of a line as the PAT width word gives them: the used width up
// to even, doubled when the 1X1 new conversion doubles every line.
std::uint64_t PatLineNeedles(std::uint32_t usedWidth, bool doubled) {
    const std::uint64_t even = std::uint64_t{usedWidth} + usedWidth % 2;
    return doubled ? 2 * even : even;
}

}  // namespace

CompileRoutine::CompileRoutine(CompileEnvironment environment)
    : m_env(std::move(environment)),
      m_inputFaults(m_env.messages, std::cerr),
      m_inputs(m_inputFaults) {}

CompileOutcome CompileRoutine::Run() {
    const std::optional<PatternFileNames> names = ChoosePattern();
    if (!names) {
        return m_env.choosePattern ? CompileOutcome::Cancelled : CompileOutcome::Failed;
    }
    platform::PatternLock lock(names->Pattern());
    if (!HoldsPattern(lock, names->Pattern()) || !RepairFileSets(*names)) {
        return CompileOutcome::Failed;
    }
    // A repair may have put an earlier bitmap back in place of the one locked.
    lock.follow();
    if (!HoldsPattern(lock, names->Pattern())) {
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
    const WriteFailures failures(m_env.messages, *m_engine, m_outputs);
    const JacquardInputs jacquardInputs{.intarsia = &*m_intarsia,
                                        .jacquard = m_jacquard ? &*m_jacquard : nullptr,
                                        .userBacking = m_oneByOne ? &*m_oneByOne : nullptr,
                                        .carrierFile = m_carrierFile->Bytes()};
    EconomyLoops economy(*m_engine, m_env.messages, failures);
    RowLoop rows(*m_engine, m_userMicros.get(), jacquardInputs, economy, m_env.progress,
                 m_env.messages, failures);
    if (!rows.Run(rowCount)) {
        return Fail(rowCount, rows.RowsDone());
    }
    ClosingStages closing(*m_engine, m_outputs, m_rowDirectionFile, m_env.messages, economy,
                          m_env.progress, rowCount);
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

// The FILE path when it opens as a regular file, else the user's choice; a
// path whose derived names would not fit, or would leave the pattern's
// folder, is refused.
std::optional<PatternFileNames> CompileRoutine::ChoosePattern() {
    QString path = m_env.settings.file;
    QFile pattern;
    if (const std::optional<platform::RegularFileFault> fault =
            platform::openRegularFile(pattern, path)) {
        if (!m_env.choosePattern) {
            RefusePattern(path, *fault);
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

// Without a path the missing FILE word is said first: the message of the
// pattern that does not open would leave one guessing.
void CompileRoutine::RefusePattern(const QString& path, platform::RegularFileFault fault) const {
    if (path.isEmpty()) {
        m_env.messages.Show(message::NoFileWord);
        m_env.messages.Show(message::OpenBmp);
        return;
    }
    m_inputFaults.Refuse(message::OpenBmp, path, ReasonOf(fault));
}

// Emptied at the start of every compile; only a successful one fills it.
void CompileRoutine::CreateRowDirectionFile() {
    m_rowDirectionFile.setFileName(platform::userDataFolder() + u"AVAIL.YND"_qs);
    m_rowDirectionFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Every input is read before any output is created; an optional one is left
// out only when nothing answers its name. The side files are read beside
// while the pattern is; their refusals still come in this order.
bool CompileRoutine::OpenInputs(const PatternFileNames& names) {
    const bool expanded = m_env.settings.exp;
    const platform::InputName oneByOne = names.Input(u"1X1"_qs, false);
    const platform::InputName carriers = names.Input(u"YSY"_qs, false);
    const platform::InputName options = names.Input(u"OPT"_qs, expanded);
    const platform::InputName intarsia = names.Input(u"INA"_qs, expanded);
    const platform::InputName jacquard = names.Input(u"JQD"_qs, expanded);
    for (const platform::InputName* side : {&oneByOne, &carriers, &options, &intarsia, &jacquard}) {
        m_inputs.ReadAhead(*side);
    }
    return m_inputs.Read(names.PatternInput(expanded), message::OpenBmp, m_patternFile) &&
           m_inputs.ReadIfNamed(oneByOne, message::Invalid1x1, m_oneByOneFile) &&
           ReadCarrierSides(carriers) && m_inputs.Read(options, message::OpenOpt, m_optionFile) &&
           m_inputs.Read(intarsia, message::OpenIna, m_intarsiaFile) &&
           m_inputs.OpenIfNamed(names.Input(u"UWD"_qs, false), message::OpenUwd, m_userMicros) &&
           m_inputs.ReadIfNamed(jacquard, message::InvalidJqd, m_jacquardFile);
}

// A short file leaves the carriers it does not cover out of use. The jacquard
// rows read their carrier records from the same file.
bool CompileRoutine::ReadCarrierSides(const platform::InputName& name) {
    if (!m_inputs.Read(name, message::OpenYsy, m_carrierFile)) {
        return false;
    }
    const std::span<const std::uint8_t> bytes = m_carrierFile->Bytes();
    std::copy_n(bytes.begin(), std::min(bytes.size(), m_carrierStartSides.size()),
                m_carrierStartSides.begin());
    return true;
}

bool CompileRoutine::HoldsPattern(const platform::PatternLock& lock, const QString& pattern) const {
    switch (lock.status()) {
        case platform::PatternLock::State::Held:
            return true;
        case platform::PatternLock::State::HeldElsewhere:
            m_env.messages.Show(message::PatternBusy, {QDir::toNativeSeparators(pattern)});
            return false;
        case platform::PatternLock::State::Unavailable:
            break;
    }
    m_env.messages.Show(message::OpenBmp);
    return false;
}

// What a compile or a save that stopped half way left is finished or undone
// before any input is read, so that the inputs are those of one save and the
// machine files those of one compile.
bool CompileRoutine::RepairFileSets(const PatternFileNames& names) {
    if (m_outputs.Repair(names.Replaced({}))) {
        return true;
    }
    m_env.messages.Show(message::RepairFailed,
                        {QDir::toNativeSeparators(QFileInfo(names.Pattern()).path())});
    return false;
}

bool CompileRoutine::CreateOutputs(const PatternFileNames& names) {
    const QString pat = m_env.settings.oneByOneNewConversion ? u"PAH"_qs : u"PAT"_qs;
    const std::array outputs{
        std::tuple{OutputFile::Pat, pat, message::CreatePat},
        std::tuple{OutputFile::Set, u"SET"_qs, message::CreateSet},
        std::tuple{OutputFile::Prm, u"PRM"_qs, message::CreatePrm},
        std::tuple{OutputFile::Cnt, u"CNT"_qs, message::CreateCnt},
        std::tuple{OutputFile::Ytx, u"YTX"_qs, message::CreateYtx},
    };
    for (const auto& [which, extension, failure] : outputs) {
        const QString target = names.Replaced(extension);
        if (!m_outputs.Create(which, target)) {
            return m_inputFaults.Refuse(failure, target, m_outputs.File(which).errorString());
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
    m_pattern = m_inputs.Bitmap(*m_patternFile, message::OpenBmp);
    if (!m_pattern || !LoadSideBitmap(m_optionFile, message::OpenOpt, m_option) ||
        !LoadSideBitmap(m_intarsiaFile, message::OpenIna, m_intarsia) ||
        !LoadSideBitmap(m_oneByOneFile, message::Invalid1x1, m_oneByOne) ||
        !LoadSideBitmap(m_jacquardFile, message::InvalidJqd, m_jacquard)) {
        return false;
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

// A side file left out gives no bitmap.
bool CompileRoutine::LoadSideBitmap(const std::optional<InputFile>& file,
                                    const MessagePair& failure,
                                    std::optional<PackedBitmap>& bitmap) const {
    if (!file) {
        return true;
    }
    bitmap = m_inputs.EightBitBitmap(*file, failure);
    return bitmap.has_value();
}

// No pixel of the pattern is read before its palette has passed, and no
// file is written before the pattern's width fits the PAT width word.
bool CompileRoutine::CheckInputs() {
    if (!CheckPatternPalette()) {
        return false;
    }
    if (m_option->Width() < OptionColumns || m_option->Height() < m_pattern->Height()) {
        m_env.messages.Show(message::OptSize);
        return false;
    }
    m_state->usedWidth = m_pattern->UsedWidth();
    if (!CheckSideBitmapSizes()) {
        return false;
    }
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
        return WriteFailures(m_env.messages, *m_engine, m_outputs)
            .Limit(cntfile::FormatLimit::PatLineTooWide);
    }
    return true;
}

// The rows read the intarsia and jacquard views at every used needle of
// every row, where a smaller view would stand in with 0; the 1X1 bitmap
// repeats over the pattern and may be of any size.
bool CompileRoutine::CheckSideBitmapSizes() const {
    const std::array sides{
        std::tuple{&m_intarsia, &m_intarsiaFile, &message::InaSize},
        std::tuple{&m_jacquard, &m_jacquardFile, &message::JqdSize},
    };
    for (const auto& [bitmap, file, failure] : sides) {
        if (!*bitmap) {
            continue;
        }
        if ((*bitmap)->Width() < m_state->usedWidth) {
            return m_inputFaults.Refuse(*failure, (*file)->path, message::NarrowerThanPattern);
        }
        if ((*bitmap)->Height() < m_pattern->Height()) {
            return m_inputFaults.Refuse(*failure, (*file)->path, message::LowerThanPattern);
        }
    }
    return true;
}

bool CompileRoutine::CheckPatternPalette() const {
    if (const std::optional<PackedBitmap::PixelFault> fault = m_pattern->Fault()) {
        return m_inputFaults.Refuse(message::BmpColour, m_patternFile->path, ReasonOf(*fault));
    }
    if (m_pattern->ColourCount() != 256) {
        return m_inputFaults.Refuse(message::BmpColour, m_patternFile->path,
                                    message::PaletteNot256);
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
        if (m_option->Pixel(optioncolumn::EndRow, row) == optioncolumn::EndRowMark) {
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
    // The PAT lines still on their way must land before their file goes.
    if (m_engine) {
        m_engine->Assignment().WriteStoredLines();
    }
    m_outputs.Abandon();
    // Only a compile whose file set is in place leaves its row directions.
    m_rowDirectionFile.resize(0);
    return CompileOutcome::Failed;
}

}  // namespace pellok
