// The compile command: the saved pattern, checked and described by its
// compile options, compiled by the compile program into its machine files.

#include "flatmachine/compile/CompileCommand.h"
#include "flatmachine/DocumentPath.h"
#include "flatmachine/FlatRecords.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/commands/CommandHost.h"
#include "flatmachine/compile/CompileCommandLine.h"
#include "flatmachine/compile/CompileOptionsDlg.h"
#include "flatmachine/compile/CompileProgramRun.h"
#include "flatmachine/compile/CompileState.h"
#include "flatmachine/yarn/YarnDirection.h"

#include "compiler/exports/CompileImpl.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowSends.h"
#include "machinebase/files/PatternFileSet.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/folders/BrandMarkerRule.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace velmar {
namespace {

using compile::tagMachineCompileParameter;

constexpr std::uint32_t kCompileReminder = 4;

// The compile program writes the row directions of the pattern it compiled
// into its data folder. Each compile gets a folder of its own, so that the
// directions of another compile can never be taken for this one's; it holds
// the brand marker when the suite's own mode is chosen, as the program
// decides its mode from the folder.
class CompileDataFolder {
public:
    // Opening the marker for writing creates it as an empty file, and nothing is put into it. In
    // brand mode the folder starts out empty.
    explicit CompileDataFolder(bool brandMode) {
        if (!brandMode && m_folder.isValid()) {
            QFile marker(platform::brandMarkerIn(m_folder.path()));
            marker.open(QIODevice::WriteOnly);
        }
    }

    bool IsValid() const { return m_folder.isValid(); }

    // Starts from this process's own environment, so that the program still finds its usual paths,
    // and replaces just the two variables below.
    QProcessEnvironment Environment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VEK_DATA_DIR"), m_folder.path());
        // Every line the program writes is shown to the user: the library's
        // own diagnostics are not messages of the compile.
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.warning=false"));
        return environment;
    }

    // Must be called after the program has ended and while this object still lives. A folder
    // without the file gives an empty list, which the callers take as "no directions".
    std::vector<std::uint8_t> RowDirections() const {
        QFile file(m_folder.filePath(QStringLiteral("AVAIL.YND")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QByteArray bytes = file.readAll();
        return {bytes.begin(), bytes.end()};
    }

private:
    // Deletes the folder and its contents when this object goes, so anything worth keeping has to
    // be read out before then.
    QTemporaryDir m_folder;
};

// Keeps a compile's row directions beside its machine files, in place of an
// earlier compile's; a compile that gave none leaves none.
void KeepRowDirections(const QString& compileName, const std::vector<std::uint8_t>& directions) {
    const QString path = RowDirectionsFile(compileName);
    // An earlier compile's file must not stay behind, because KeptRowDirections would read it back
    // as belonging to this one.
    if (directions.empty()) {
        QFile::remove(path);
        return;
    }
    QString problem;
    // The write is atomic, so a failure does not leave half a file. It is only reported: the
    // machine files are made by then, and the compile still counts as done.
    if (!platform::writeFileAtomically(
            path, QByteArrayView(directions.data(), static_cast<qsizetype>(directions.size())),
            &problem)) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The yarn directions of this compile could not be kept in %1: %2"_qs)
                .arg(path, problem));
    }
}

// The row directions kept beside the machine files of `compileName`, from
// this run or an earlier one; none when there are none or they do not read.
std::vector<std::uint8_t> KeptRowDirections(const QString& compileName) {
    return ReadRowDirections(RowDirectionsFile(compileName));
}

QString JoinedMessages(const CompileRunOutcome& outcome) {
    return outcome.messages.join(QLatin1Char('\n'));
}

// True only when the program compiled; every other end has been told.
bool ReportOutcome(const CompileRunOutcome& outcome) {
    // Only a failed run leaves the switch by `break` and reaches the text below; the other ends
    // return from their own case. A cancelled run gets no message.
    switch (outcome.end) {
        case CompileRunOutcome::End::Compiled:
            // A successful compile can have messages too, and they are shown without changing the
            // result.
            if (!outcome.messages.isEmpty()) {
                prefsmith::Message(JoinedMessages(outcome));
            }
            return true;
        case CompileRunOutcome::End::Cancelled:
            return false;
        case CompileRunOutcome::End::NotStarted:
            prefsmith::Message(
                CLanguageHelper::GetLangString(u"The compile program could not be started:\n%1"_qs)
                    .arg(outcome.startError));
            return false;
        case CompileRunOutcome::End::Failed:
            break;
    }
    // The program's own messages come first and the exit code last: messages A and B with exit
    // code 3 give three lines, while a run without messages gives just the sentence about the
    // code.
    QString text = JoinedMessages(outcome);
    if (!text.isEmpty()) {
        text += QLatin1Char('\n');
    }
    text += CLanguageHelper::GetLangString(u"The compile program stopped with exit code %1."_qs)
                .arg(outcome.exitCode);
    prefsmith::Message(text);
    return false;
}

// Keeps the compile command disabled while it runs, whatever way it ends.
class CompilingScope {
public:
    // The destructor sets the flag to false rather than back to its former value, so a scope may
    // be opened only after the flag was found false. Copying is deleted because the copy's end
    // would clear the flag while the compile still runs.
    explicit CompilingScope(bool& compiling) : m_compiling(compiling) { m_compiling = true; }
    ~CompilingScope() { m_compiling = false; }
    CompilingScope(const CompilingScope&) = delete;
    CompilingScope& operator=(const CompilingScope&) = delete;

private:
    bool& m_compiling;
};

}  // namespace

bool CVelmarType::ExecuteCompile(QWidget* mainWindow, const QString& /*documentPath*/) {
    // This test must come before the scope below: a scope opened by a second call would clear the
    // flag of the running compile as it returned.
    if (m_compile->m_bCompiling) {
        prefsmith::Message(u"The pattern is being compiled already."_qs);
        return false;
    }
    const CompilingScope compiling(m_compile->m_bCompiling);
    stitchbed::SendSetFrameState(mainWindow, kCompileReminder);
    // The path the menu gave is the document's title until its first save.
    const QString path = SaveActiveDocument(mainWindow);
    if (path.isEmpty()) {
        prefsmith::Message(u"The pattern must be saved before it can be compiled."_qs);
        return false;
    }
    // The name is kept only when the document's path is the compile file itself, compared without
    // regard to case. Otherwise the document has to be a .VEK pattern, and the .BMP name is worked
    // out from its path anew, so that a document saved under another name does not compile into
    // the old files.
    if (m_strCompileName.isEmpty() || m_strCompileName.compare(path, Qt::CaseInsensitive) != 0) {
        if (!IsPatternDocumentPath(path)) {
            prefsmith::Message(
                CLanguageHelper::GetLangString(
                    u"Only a pattern saved as a .VEK file can be compiled, not %1."_qs)
                    .arg(QDir::toNativeSeparators(path)));
            return false;
        }
        m_strCompileName = CompileFile(path, u".BMP");
    }
    // Without the program nothing else is worth asking or checking.
    if (InstalledCompileProgram().isEmpty()) {
        return false;
    }
    // Without an open CNT view there is nothing to confirm; the null test must stay on the left of
    // the call.
    if (CActionView* page = CntViewPage();
        page != nullptr && !page->ConfirmCompileReplaces(CompileFile(m_strCompileName, u".CNT"))) {
        return false;
    }
    // The dialog comes before PreCheck and BuildCompileParameter, so that both work on the options
    // as they stand once the user has confirmed them.
    if (GetVelmarParameters(VelmarCompileOptions) != 0 && !ConfirmCompileOptions(mainWindow)) {
        return false;
    }
    if (!PreCheck()) {
        return false;
    }
    tagMachineCompileParameter record;
    if (!BuildCompileParameter(record)) {
        return false;
    }
    // Becomes true only when an expand file was really saved, as CompileCnt hands it on to the
    // program's arguments. The earlier file is deleted first, so a conversion that fails or yields
    // no knit image leaves no outdated one. A failure ends the compile; a missing image does not,
    // and the compile goes on without the expand file.
    bool expand = false;
    if (GetVelmarParameters(VelmarSaveExpand) != 0) {
        DeleteExpandFile(path);
        compile::tagHcdBufferInfo buffers;
        if (m_compile->m_expandConversion(path, buffers, record) == ExpandOutcome::Failed) {
            return false;
        }
        if (buffers.parts[compile::KnitImageSlot].data != nullptr) {
            SaveExpandFile(path, buffers);
            expand = true;
        }
    }
    // Asks for no HCD file, so a successful run ends with the main window being told of the
    // compiled pattern.
    return CompileCnt(mainWindow, record, expand, false);
}

bool RunCompileAction(VelmarContext& context, QWidget* mainWindow, CommandHost& host) {
    // The path is left empty because ExecuteCompile ignores it and takes the one that saving the
    // document returns.
    if (!context.machine.ExecuteCompile(mainWindow, {})) {
        return false;
    }
    // Done only after a successful compile, whose row directions are then there to paste. The
    // document is saved once more afterwards, since the first save came before the paste.
    PasteYarnDirection(context, host, context.machine.CompiledDocumentPath());
    SaveActiveDocument(mainWindow);
    return true;
}

bool CVelmarType::BuildCompileParameter(tagMachineCompileParameter& record) {
    int conversion = 0;
    int newConversion = 0;
    // When the conversion cannot be settled, the record is left untouched and the caller ends the
    // compile.
    if (!GetOneByOneConversion(conversion, newConversion)) {
        return false;
    }
    BuildCompileParameter(record, conversion, newConversion);
    return true;
}

void CVelmarType::BuildCompileParameter(tagMachineCompileParameter& record, int conversion,
                                        int newConversion) {
    // The order matters: the machine's parameters fill the record first, the two conversion values
    // then replace what fields 19 and 20 held, and the clamp comes last so that it sees everything
    // set before it.
    GetMachineCompileParameter(record);
    record[compile::OptionField19] = conversion;
    record[compile::OptionField20] = newConversion;
    MCPSetYarnStop(record);
    record.buoyancyAreas = m_buoyancyAreas;
    record.glovesChain = m_compile->m_glovesChain;
    GetGlovesConfigurationFile(record.glovesConfigPath);
    ClampCompileParameter(record);
}

// Gives the program's full path, or an empty string after telling the user why, so callers return
// without a message of their own. The file name is appended directly, so the text from GetDllPath
// has to end with a separator.
QString CVelmarType::InstalledCompileProgram() const {
    const CompileProgram program = MachineCompileProgram();
    const QString programPath = GetDllPath() + CompileProgramFileName(program);
    if (QFileInfo(programPath).isFile()) {
        return programPath;
    }
    if (program == CompileProgram::ThreeSystems) {
        prefsmith::Message(u"compile program not found"_qs);
    } else {
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The compile program for one- and two-system machines (%1) is not installed."_qs)
                .arg(programPath));
    }
    return {};
}

bool CVelmarType::CompileCnt(QWidget* mainWindow, const tagMachineCompileParameter& record,
                             bool expand, bool pack) {
    // Looked up again although ExecuteCompile has checked it, because the path itself is needed
    // here.
    const QString programPath = InstalledCompileProgram();
    if (programPath.isEmpty()) {
        return false;
    }
    QString language;
    GetMainStringParameters(MainLanguage, language);
    const CompileLineInput input{.expand = expand,
                                 .patternBitmap = m_strCompileName,
                                 .language = language,
                                 .knittingSystems = m_flatInfo[tagFlatMachineInfo::KnittingSystems],
                                 .needlesPerInch = m_flatInfo[tagFlatMachineInfo::NeedlesPerInch]};
    // Lives until this method returns, which covers both the run and the reading of the row
    // directions. A Brevane option other than 0 chooses brand mode, and the folder then gets no
    // marker.
    const CompileDataFolder dataFolder(record[compile::OptionBrevane] != 0);
    if (!dataFolder.IsValid()) {
        prefsmith::Message(
            CLanguageHelper::GetLangString(u"The compile program could not be started:\n%1"_qs)
                .arg(QDir::tempPath()));
        return false;
    }
    const CompileRunOutcome outcome = RunCompileProgram(
        mainWindow, programPath, CompileArguments(record, input), dataFolder.Environment());
    if (!ReportOutcome(outcome)) {
        return false;
    }
    // Must come before ChangeToHCD, which reads the directions back from the kept file and not
    // from the data folder.
    KeepRowDirections(m_strCompileName, dataFolder.RowDirections());
    // A failed HCD file does not undo the compile: the result is still true, but the method
    // returns before the main window is told.
    if (pack && !ChangeToHCD(record)) {
        prefsmith::Message(u"The HCD file could not be made."_qs);
        return true;
    }
    stitchbed::SendPatternCompiled(mainWindow, m_strCompileName);
    return true;
}

// The machine's description names its arrangement of systems; the stored
// kind of the settings stands in only for a description that was never read.
CompileProgram CVelmarType::MachineCompileProgram() const {
    // A count of knitting systems above 0 marks a description that was read. With 2 systems the
    // description's SystemKind decides; with 0 the VelmarSystem setting does.
    const bool described = m_flatInfo[tagFlatMachineInfo::KnittingSystems] > 0;
    return CompileProgramFor(described ? m_flatInfo[tagFlatMachineInfo::SystemKind]
                                       : GetVelmarParameters(VelmarSystem));
}

// Copies the machine's description by position, so a value's index in m_flatInfo and the field it
// goes to must be changed together. The factory and machine ids and names come from this object
// instead.
compile::tagMachineCompileInfo CVelmarType::MachineCompileInfo() {
    compile::tagMachineCompileInfo info;
    const auto& values = m_flatInfo.values;
    info.field0 = static_cast<std::uint32_t>(values[0]);
    info.cntMarks = static_cast<std::uint32_t>(values[1]);
    info.field2 = static_cast<std::uint32_t>(values[2]);
    info.machineValue3 = static_cast<std::uint32_t>(values[3]);
    info.inch = static_cast<std::uint32_t>(values[4]);
    info.machineValue5 = static_cast<std::uint32_t>(values[5]);
    info.machineValue6 = static_cast<std::uint32_t>(values[6]);
    info.knittingSystems = static_cast<std::uint32_t>(values[7]);
    info.machineValue8 = static_cast<std::uint32_t>(values[8]);
    info.glovesMachine = static_cast<std::uint32_t>(values[9]);
    // Entry i takes value 10 + i, so entry 3 holds value 13; the array's size sets how many are
    // copied.
    for (std::size_t i = 0; i < info.machineValues10To15.size(); ++i) {
        info.machineValues10To15[i] = static_cast<std::uint32_t>(values[10 + i]);
    }
    info.machineText = m_flatInfo.note;
    info.factoryId = static_cast<std::uint32_t>(m_nFactoryId);
    info.machineId = static_cast<std::uint32_t>(m_nMachineId);
    info.texts[0] = GetFactoryName();
    info.texts[1] = GetMachineName();
    return info;
}

// Packs the machine files of the last compile into an HCD file and adds the row directions when
// there are any. The read lock is a local, so it is held over both steps and released on each way
// out.
bool CVelmarType::ChangeToHCD(const tagMachineCompileParameter& record) {
    compile::tagMachineCompileInfo info = MachineCompileInfo();
    const compile::tagBuildHcdInfo build{};
    const QString base = CompileFileBase(m_strCompileName);
    const auto kind = static_cast<compile::PellokTypeEnum>(
        MachineCompileProgram() == CompileProgram::ThreeSystems ? 1 : 0);
    // The machine files are packed as one compile left them.
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(m_strCompileName);
    if (compile::CCompileImpl::CF_1(base, info, record, build, kind) == 0) {
        return false;
    }
    const std::vector<std::uint8_t> directions = KeptRowDirections(m_strCompileName);
    // No directions is a normal end, not a failure: the HCD file then simply goes without a row
    // map.
    if (directions.empty()) {
        return true;
    }
    compile::tagDataBufferInfo rowMap;
    if (!rowMap.Alloc(directions)) {
        return false;
    }
    // The map is one column wide with one byte per row, so 300 directions make a map of 1 by 300.
    rowMap.width = 1;
    rowMap.height = rowMap.length;
    // Works on the file name that the call to CF_1 was given as its base, and so must follow it; a
    // result of 0 makes the whole packing count as failed.
    return compile::CCompileImpl::CF_4(base + QStringLiteral(".HCD"), 4, rowMap, build) != 0;
}

}  // namespace velmar
