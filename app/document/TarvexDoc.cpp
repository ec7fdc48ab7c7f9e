/*
 * Carries a pattern document through its life: it binds a machine plug-in, reads or creates the
 * pattern, builds a tab for each canvas page, saves, auto-saves and closes. The machine owns the
 * canvases and work pages, so the views and the frame are detached from it before it is released.
 * The path name, the lock, the read-only flag and the disk stamp together decide whether a save
 * may replace the file, and are brought up to date only after the files were written. The last
 * part keeps the scroll position and cross of the views in step.
 */
#include "app/document/TarvexDoc.h"

#include "app/document/ApplicationProfile.h"
#include "app/document/DocumentLock.h"
#include "app/document/DocumentWindow.h"
#include "app/document/FrameServices.h"
#include "app/document/MachineChoice.h"
#include "app/document/PatternDocumentStore.h"
#include "app/document/PatternFileDialog.h"
#include "app/document/RecentFileList.h"
#include "app/document/SelMachineDlg.h"
#include "app/views/FuncIndView.h"
#include "app/views/MirrorView.h"
#include "app/views/PicView.h"
#include "language/LanguageHelper.h"
#include "machinebase/action/BaseActionPage.h"
#include "machinebase/action/BaseActionView.h"
#include "machinebase/files/PatternFileSet.h"
#include "platform/archive/ReplaceablePlace.h"
#include "platform/journal/Journal.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

namespace tarvex {
namespace {

// Upper limit for the extra tabs of one canvas, which come on top of its main tab.
constexpr int kMaxExtraViews = 10;

// A menu or command text as the user reads it, without its mnemonic.
QString withoutMnemonic(QString text) {
    // The first alternative removes a bracketed mnemonic whole, so "File(&F)" becomes "File"; the
    // second removes the bare mark, so "Save &As..." becomes "Save As...". A mark at the very end
    // of the text stays, because nothing follows it.
    static const QRegularExpression mnemonic(uR"(\(&.\)|&(?=.))"_qs);
    return text.remove(mnemonic);
}

// The refusal of a name longer than the machine allows, with the setting
// that allows long names named as the settings sheet shows it.
QString longNameRefusal() {
    const QString setting = u"%1 > %2 > %3 > \"%4\""_qs.arg(
        withoutMnemonic(Translated(u"&Tools")), withoutMnemonic(Translated(u"&Option")),
        Translated(u"Advance"), Translated(u"Enable long filename"));
    return Translated(u"file name is more than 8 character") + u'\n' +
           Translated(u"Longer file names are allowed when %1 is checked.").arg(setting);
}

// What a lock file tells of the editor that holds it.
QString holderDescription(const LockHolder& holder) {
    // With neither a process nor a host nothing useful is known; the empty text makes
    // lockForOpening() ask its question without the details.
    if (holder.process == 0 && holder.host.isEmpty()) {
        return {};
    }
    QString text = Translated(u"process %1 on %2").arg(holder.process).arg(holder.host);
    if (!holder.user.isEmpty()) {
        text += u", "_qs + Translated(u"user %1").arg(holder.user);
    }
    if (holder.since.isValid()) {
        text += u", "_qs +
                Translated(u"since %1")
                    .arg(QLocale().toString(holder.since.toLocalTime(), QLocale::ShortFormat));
    }
    return text;
}

// Asks `text` under the caption "Hint".
platform::BoxAnswer ask(const QString& text, platform::BoxButtons buttons, platform::BoxIcon icon) {
    platform::MessageBox box;
    box.text = text;
    box.caption = Translated(u"Hint");
    box.buttons = buttons;
    box.icon = icon;
    return platform::presentMessage(box);
}

void logFailure(int line, const QString& text) {
    platform::String_Print(u".\\TarvexDoc"_qs, line, platform::kJournalError, text);
}

// Mirror views, and the function-line view derived from them, never take or
// give a horizontal scroll position.
bool isMirror(const sketchkit::DocumentView* view) {
    return dynamic_cast<const CMirrorView*>(view) != nullptr;
}

bool isFuncView(const sketchkit::DocumentView* view) {
    return dynamic_cast<const CFuncView*>(view) != nullptr;
}

// Gives -1 for a view that is not a grid view, and for a null view; the scroll and cross methods
// pass that value on to GetSize().
int pageOf(const sketchkit::DocumentView* view) {
    const auto* grid = dynamic_cast<const sketchkit::CNetworkView*>(view);
    return grid != nullptr ? grid->GetPageIndex() : -1;
}

}  // namespace

CTarvexDoc::CTarvexDoc(Environment environment) : m_environment(std::move(environment)) {}

CTarvexDoc::~CTarvexDoc() {
    ReleaseMachine(true);
}

// Life ------------------------------------------------------------------

bool CTarvexDoc::OnNewDocument() {
    EmbedAllFloatingObjects();
    m_bViewsBuilt = false;
    if (!CDrawDoc::OnNewDocument()) {
        return false;
    }
    ApplicationProfile& profile = *m_environment.profile;
    // A stored choice skips the question altogether. Without one, cancelling the dialog ends the
    // method before any machine is bound.
    std::optional<MachineChoice> choice = StoredMachineChoice(profile, m_environment.programFolder);
    CSelMachineDlg dialog(profile, m_environment.programFolder, QApplication::activeWindow());
    if (!choice) {
        if (dialog.exec() != QDialog::Accepted) {
            return false;
        }
        choice = MachineChoice{dialog.machinePath(), dialog.machineName(), dialog.machineType()};
    }
    if (!InitMachine(choice->path, choice->name, choice->type, &dialog)) {
        prefsmith::Message(u"machine type err."_qs);
        return false;
    }
    if (!GetStitchbed()->Shaping()) {
        return false;
    }
    CLanguageHelper::SetLanguageType(static_cast<std::uint32_t>(GetMachineType()));
    RefreshCanvasList();
    // The canvas list was fetched only after Shaping() succeeded. A new document with views counts
    // as modified from the start, since nothing of it is on disk yet.
    m_bViewsBuilt = BuildViews(GetCanvases());
    SetModifiedFlag(m_bViewsBuilt);
    return m_bViewsBuilt;
}

bool CTarvexDoc::OnOpenDocument(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (!lockForOpening(absolute)) {
        return false;
    }
    m_strPathName = absolute;
    SetTitle(m_strPathName);
    m_bConverted = false;
    // Read after what a save or compile that stopped half way left is put
    // right, while neither replaces the pattern's files.
    const std::unique_ptr<platform::PatternLock> reading =
        stitchbed::PatternFileSet::holdForReading(m_strPathName);
    // A read-only document's recovery copy is the other editor's.
    const bool recovered = !m_readOnly && offerRecovery(m_strPathName);
    // Asked only when no other editor holds the pattern. A reason found here makes the document
    // read-only too, but the user is told only once the document has really opened.
    const std::optional<QString> unwritable =
        m_readOnly ? std::nullopt : platform::whyNotReplaceable(m_strPathName);
    m_readOnly = m_readOnly || unwritable;
    // Taken before the content is read, so a change that another program makes from here on shows
    // up as a difference at the next save. It describes the pattern itself even when the recovery
    // copy is read.
    m_diskStamp = DiskStamp::Of(m_strPathName);
    // Only the content comes from the recovery copy; m_strPathName keeps naming the pattern, so a
    // later save goes there.
    if (!CDrawDoc::OnOpenDocument(recovered ? RecoveryPath(m_strPathName) : m_strPathName)) {
        m_bViewsBuilt = false;
        // A failed open must not keep other editors away from the pattern.
        m_lock.reset();
        return false;
    }
    if (unwritable) {
        tellOpenedReadOnly(m_strPathName, *unwritable);
    }
    // The path enters the list of recent files only now, so a pattern that could not be opened is
    // not added.
    takePathName(m_strPathName);
    // Asked after the read, because GetMachineType() answers 0 as long as no machine is bound.
    CLanguageHelper::SetLanguageType(static_cast<std::uint32_t>(GetMachineType()));
    m_bViewsBuilt = true;
    // In both cases the file on disk differs from what the editor now holds, so closing has to
    // offer a save.
    SetModifiedFlag(m_bConverted || recovered);
    return true;
}

bool CTarvexDoc::ReadDocument(const QString& path) {
    const platform::StorageResult<PatternDocumentFile::Outcome> read =
        PatternDocumentStore::Open(path, *this);
    if (!read) {
        logFailure(__LINE__, read.error());
        prefsmith::Message(
            Translated(u"The pattern %1 cannot be opened:\n%2").arg(path, read.error()));
        return false;
    }
    // Kept for OnOpenDocument(), which marks a converted document as modified.
    m_bConverted = *read == PatternDocumentFile::Outcome::Converted;
    return true;
}

// Tries to lock the pattern and leaves the result in m_lock and m_readOnly. Anything other than
// "in use" lets the opening go on, even if no lock came back; OnSaveDocument() tries again when
// m_lock is empty. For a pattern in use the user decides: Yes continues with m_readOnly already
// set, No gives up the opening.
bool CTarvexDoc::lockForOpening(const QString& path) {
    LockAttempt attempt = DocumentLock::Acquire(path);
    m_lock = std::move(attempt.lock);
    m_readOnly = attempt.inUse;
    if (!attempt.inUse) {
        return true;
    }
    const QString holder = holderDescription(attempt.holder);
    const QString inUse =
        holder.isEmpty()
            ? Translated(u"The pattern %1 is in use by another editor.").arg(path)
            : Translated(u"The pattern %1 is in use by another editor: %2.").arg(path, holder);
    return ask(inUse + u"\n\n"_qs +
                   Translated(
                       u"Open it read-only? Your changes can then be saved only under another "
                       u"name."),
               platform::BoxButtons::YesNo, platform::BoxIcon::Warning) == platform::BoxAnswer::Yes;
}

void CTarvexDoc::tellOpenedReadOnly(const QString& path, const QString& reason) {
    prefsmith::Message(
        Translated(u"The pattern %1 opens read-only: it cannot be saved where it is (%2). Your "
                   u"changes can be saved only under another name.")
            .arg(path, reason));
}

bool CTarvexDoc::offerRecovery(const QString& path) {
    const QFileInfo recovery(RecoveryPath(path));
    // The copy has to be strictly newer: with the pattern saved at 10:00, a copy from 10:00 is
    // passed over and one from 10:05 is offered.
    if (!recovery.isFile() || recovery.lastModified() <= QFileInfo(path).lastModified()) {
        return false;
    }
    return prefsmith::MessageOkCancel(
        Translated(
            u"An automatic save of %1 is newer than the pattern. Open the saved copy instead?")
            .arg(path));
}

// The suffix is added to the full name, so "rose.vek" has its copy in "rose.vek.recovery" in the
// same folder.
QString CTarvexDoc::RecoveryPath(const QString& path) {
    return path + u".recovery"_qs;
}

// Saves under `path`, which may be the document's own name or a new one. All refusals come first:
// no machine, a name too long, a read-only or changed file, a name locked elsewhere. The members
// that describe the document's place on disk change only after saveFiles() succeeded, so a refused
// or failed save leaves the document tied to its earlier name and lock.
bool CTarvexDoc::OnSaveDocument(const QString& path) {
    StopViewBlink();
    stitchbed::CStitchbedType* machine = GetStitchbed();
    if (machine == nullptr) {
        return false;
    }
    if (GetMainParameters(MainLongName) == 0 &&
        !FileNameFitsMachine(path, machine->GetFileNameLength())) {
        prefsmith::Message(longNameRefusal());
        return false;
    }
    const QString target = QFileInfo(path).absoluteFilePath();
    // False for a document that has no name yet, so neither of the two checks below applies to its
    // first save.
    const bool ownFile = target == m_strPathName;
    // offerSaveAs() comes back to this method with the name the user picks; picking the same name
    // again leads to the same question.
    if (ownFile && m_readOnly) {
        return offerSaveAs();
    }
    if (ownFile && !mayReplaceChangedFile()) {
        return false;
    }
    // A new name needs its own lock before anything is written there.
    const bool relock = !m_lock || m_lock->DocumentPath() != target;
    LockAttempt attempt;
    if (relock) {
        // The new lock waits in `attempt` while m_lock keeps the old one. If the save fails,
        // `attempt` goes out of scope and the document still holds the lock of its old name.
        attempt = DocumentLock::Acquire(target);
        if (attempt.inUse) {
            prefsmith::Message(
                Translated(u"The pattern %1 is in use by another editor and cannot be replaced.")
                    .arg(target),
                {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
            return false;
        }
    }
    // Objects still floating in a view are embedded before the document is written, so that the
    // save works on their placed state.
    EmbedAllFloatingObjects();
    // The frame knows the document's entry by its title, so the old one is kept for the renaming
    // after takePathName() has changed it.
    const QString oldTitle = m_strTitle;
    bool compiled = false;
    if (!saveFiles(target, compiled)) {
        return false;
    }
    if (relock) {
        m_lock = std::move(attempt.lock);
    }
    // After a save under another name the old name's recovery copy has served its purpose. It
    // stays if the document was read-only, because then it belongs to the editor that holds the
    // pattern.
    if (!ownFile && !m_readOnly && !m_strPathName.isEmpty()) {
        QFile::remove(RecoveryPath(m_strPathName));
    }
    m_readOnly = false;
    takePathName(target);
    QFile::remove(RecoveryPath(m_strPathName));
    // Without a fresh stamp the next save would take this one for a change by another program and
    // ask about it.
    m_diskStamp = DiskStamp::Of(m_strPathName);
    if (m_environment.frame != nullptr) {
        m_environment.frame->RenameDocumentEntry(oldTitle, m_strTitle);
    }
    if (auto* actionView = FindActionView()) {
        machine->CompileAction(m_strPathName, actionView);
    }
    // Without its compile inputs the pattern is saved again at the next
    // chance.
    SetModifiedFlag(!compiled);
    SetAutoSave(!compiled);
    // When only the compile failed, the document is on disk and has its new name, yet the result
    // is false. SaveModified() passes that on, so its caller does not treat the pattern as fully
    // saved.
    return compiled;
}

// The document and the compile inputs beside it replace the earlier ones as
// one set, so that a compile never reads the inputs of another save and a
// save that stops at any step leaves the document and its inputs of one.
bool CTarvexDoc::saveFiles(const QString& path, bool& compiled) {
    // Logs the reason, tells the user with a hint at saving elsewhere, and returns false so that a
    // failing step can end the method in one statement.
    const auto refused = [&path](const QString& reason) {
        logFailure(__LINE__, reason);
        const QString saveAs = withoutMnemonic(Translated(u"&File")) + u" > "_qs +
                               withoutMnemonic(Translated(u"Save &As..."));
        prefsmith::Message(Translated(u"The pattern %1 cannot be saved:\n%2").arg(path, reason) +
                               u'\n' + Translated(u"Use %1 to save it elsewhere.").arg(saveAs),
                           {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
        return false;
    };
    stitchbed::CStitchbedType& machine = *GetStitchbed();
    platform::StorageResult<std::unique_ptr<stitchbed::PatternFileSet>> files =
        stitchbed::PatternFileSet::open(path, m_environment.fileSteps != nullptr
                                                  ? *m_environment.fileSteps
                                                  : stitchbed::PatternFileSet::diskSteps());
    if (!files) {
        return refused(files.error());
    }
    // The document goes into the file set and not straight to its place; the earlier files are
    // replaced only by commit() below.
    const platform::StorageStatus written =
        PatternDocumentStore::Save(**files, path, m_strMachineDll, machine, *this);
    if (!written) {
        return refused(written.error());
    }
    // A failed compile does not stop the save. The set is still committed, and OnSaveDocument()
    // learns of the failure through `compiled`.
    compiled = machine.CompileCanvas(path, **files);
    // commit() answers with the name of the file that blocked it, or with nothing when the files
    // are in place.
    if (const std::optional<QString> blocked = (*files)->commit()) {
        return refused(Translated(u"%1 cannot be replaced").arg(*blocked));
    }
    return true;
}

bool CTarvexDoc::mayReplaceChangedFile() const {
    const DiskStamp now = DiskStamp::Of(m_strPathName);
    // A file that no longer exists needs no question, since there is nothing of another program's
    // to overwrite. Otherwise an unchanged stamp lets the save through, and only a different one
    // asks.
    if (!now.exists || now == m_diskStamp) {
        return true;
    }
    return ask(Translated(
                   u"The pattern %1 was changed by another program since it was opened or last "
                   u"saved here. Replace it with this pattern?")
                   .arg(m_strPathName),
               platform::BoxButtons::YesNo, platform::BoxIcon::Warning) == platform::BoxAnswer::Yes;
}

bool CTarvexDoc::offerSaveAs() {
    return ask(Translated(
                   u"The pattern %1 is open read-only and cannot be saved under its own name. "
                   u"Save it under another name?")
                   .arg(m_strPathName),
               platform::BoxButtons::YesNo,
               platform::BoxIcon::Question) == platform::BoxAnswer::Yes &&
           DoFileSaveAs();
}

bool CTarvexDoc::DoFileSave() {
    const QString path =
        m_strPathName.isEmpty() ? AskPatternFile(platform::FileDialogKind::Save) : m_strPathName;
    return !path.isEmpty() && OnSaveDocument(path);
}

// Goes through the same OnSaveDocument() as a plain save. An empty path means the dialog was
// cancelled, and counts as not saved.
bool CTarvexDoc::DoFileSaveAs() {
    const QString path = AskPatternFile(platform::FileDialogKind::Save, m_strPathName);
    return !path.isEmpty() && OnSaveDocument(path);
}

void CTarvexDoc::takePathName(const QString& path) {
    m_strPathName = path;
    SetTitle(m_strPathName);
    if (m_environment.recentFiles != nullptr) {
        m_environment.recentFiles->Add(m_strPathName);
    }
}

QString CTarvexDoc::displayName() const {
    if (!m_strPathName.isEmpty()) {
        return QFileInfo(m_strPathName).fileName();
    }
    return m_strTitle.isEmpty() ? Translated(u"Untitled") : m_strTitle;
}

// True means the document may be given up: it had no changes, was saved, or the user discarded
// them. Yes passes on the result of the save, so a failed save or a cancelled file dialog counts
// as Cancel does.
bool CTarvexDoc::SaveModified() {
    if (!IsModified()) {
        return true;
    }
    switch (ask(Translated(u"Save Changes to %s?").replace(u"%s"_qs, displayName()),
                platform::BoxButtons::YesNoCancel, platform::BoxIcon::Question)) {
        case platform::BoxAnswer::Yes:
            return DoFileSave();
        case platform::BoxAnswer::No:
            // Not offered again at the next open; a read-only document's
            // copy is the other editor's.
            if (!m_readOnly && !m_strPathName.isEmpty()) {
                QFile::remove(RecoveryPath(m_strPathName));
            }
            return true;
        default:
            return false;
    }
}

// Writes the changes to the recovery copy and leaves the pattern, its compile inputs, the path
// name and the lock alone. It needs a title that is a real path: longer than the suffix, so
// "a.vek" passes and ".vek" does not, and in a folder that exists. Read-only documents are left
// out because their recovery copy is the other editor's.
void CTarvexDoc::AutoSave() {
    if (m_readOnly || m_strTitle.size() <= 4 ||
        !m_strTitle.endsWith(u".VEK"_qs, Qt::CaseInsensitive) || !IsModified() ||
        !QFileInfo(QFileInfo(m_strTitle).absolutePath()).isDir() || GetStitchbed() == nullptr) {
        return;
    }
    const QString recovery = RecoveryPath(m_strTitle);
    const platform::StorageStatus written =
        PatternDocumentStore::Save(recovery, m_strMachineDll, *GetStitchbed(), *this);
    if (written) {
        // A success resets the record for this file, so that a later failure is told again;
        // repeated failures in between are only logged.
        prefsmith::ForgetUnaskedWriteFailure(recovery);
    } else {
        logFailure(__LINE__, u"auto-save to %1: %2"_qs.arg(recovery, written.error()));
        if (prefsmith::IsNewUnaskedWriteFailure(recovery)) {
            prefsmith::Message(
                Translated(u"The automatic save to %1 failed: %2\nYour changes are kept only "
                           u"in the editor until you save the pattern. Further failures are "
                           u"not told until an automatic save succeeds.")
                    .arg(recovery, written.error()),
                {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
        }
    }
    // The pattern itself is still unsaved: closing asks, and Save stays on.
    SetModifiedFlag(true);
    SetAutoSave(true);
}

// The order matters. The work pages leave the frame while the machine is still there, since
// RemoveWorkPages() reads their names from it. Then floating objects are embedded and the machine
// is released, before the base class closes the document. The lock goes last, so no other editor
// can take the pattern before the closing is done.
void CTarvexDoc::OnCloseDocument() {
    if (m_bViewsBuilt && m_environment.frame != nullptr) {
        m_environment.frame->RemoveDocumentEntry(m_strTitle, *this);
        RemoveWorkPages();
        m_environment.frame->LoadMachineMenu(0, 0, 0, nullptr);
        m_environment.frame->ClearFuncToolGroup();
    }
    EmbedAllFloatingObjects();
    ReleaseMachine(false);
    CDrawDoc::OnCloseDocument();
    m_lock.reset();
}

void CTarvexDoc::AdoptPathName(const QString& path) {
    const QString oldTitle = m_strTitle;
    // A name whose file still exists is kept; `path` takes its place only when the document has no
    // name or its file is gone.
    if (m_strPathName.isEmpty() || !QFileInfo(m_strPathName).isFile()) {
        m_strPathName = QFileInfo(path).absoluteFilePath();
        SetTitle(m_strPathName);
    }
    if (m_environment.frame != nullptr) {
        m_environment.frame->RenameDocumentEntry(oldTitle, QFileInfo(path).absoluteFilePath());
    }
}

void CTarvexDoc::SetTitle(const QString& title) {
    // Once the document has a path name, that is the title whatever the caller passes.
    // takePathName() therefore sets m_strPathName first.
    m_strTitle = m_strPathName.isEmpty() ? title : m_strPathName;
}

// Machine ---------------------------------------------------------------

bool CTarvexDoc::InitMachine(const QString& path, const QString& machineName, int machineType,
                             CSelMachineDlg* dialog) {
    // The plug-in is recorded by base name with the suffix ".dll", whatever its library is called
    // on disk: "plugins/alpha.so" becomes "alpha.dll". saveFiles() and AutoSave() pass this name
    // to the document store.
    m_strMachineDll = QFileInfo(path).completeBaseName() + u".dll"_qs;
    // A document binds one machine. A binding that is still held makes this fail, even if its
    // machine was already released.
    if (m_machine) {
        return false;
    }
    StoredMachine stored;
    stored.pluginFile = m_strMachineDll;
    stored.machineName = machineName;
    stored.machineType = machineType;
    // Bound quietly because OnNewDocument() shows its own message when this returns false.
    m_machine =
        MachineBinding::Bind(m_environment.programFolder, stored, MachineBinding::Report::Quiet);
    if (!m_machine) {
        return false;
    }
    static_cast<void>(dialog);
    return true;
}

// Binds the machine named in `stored`. The result is nullptr both when the document already has a
// binding and when the new one fails.
stitchbed::CStitchbedType* CTarvexDoc::BindMachine(const StoredMachine& stored) {
    if (m_machine) {
        return nullptr;
    }
    m_strMachineDll = stored.pluginFile;
    m_machine = MachineBinding::Bind(m_environment.programFolder, stored);
    return GetStitchbed();
}

// The canvas list and the action views refer to the machine, so they are cut off from it before it
// is released. With `freeLibrary` false the binding itself is kept, as on closing; the destructor
// passes true and drops it as well.
void CTarvexDoc::ReleaseMachine(bool freeLibrary) {
    if (GetStitchbed() != nullptr) {
        SetCanvases(nullptr);
        if (m_window != nullptr && m_window->TabView() != nullptr) {
            for (auto* view : m_window->TabView()->findChildren<stitchbed::CBaseActionView*>()) {
                view->SetOwnerMachine(nullptr);
            }
        }
        m_machine->ReleaseMachine();
    }
    if (freeLibrary) {
        m_machine.reset();
    }
}

stitchbed::CStitchbedType* CTarvexDoc::GetStitchbed() {
    return m_machine ? m_machine->Machine() : nullptr;
}

int CTarvexDoc::GetMachineType() {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    return machine != nullptr ? machine->GetMachineType() : 0;
}

// Views -----------------------------------------------------------------

void CTarvexDoc::RefreshCanvasList() {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    SetCanvases(machine != nullptr ? machine->GetCanvasList() : nullptr);
}

// Used where the document already has its machine. Unlike the overload with a canvas list, which
// OnNewDocument() calls directly, it fetches the list anew and shows the work pages too.
void CTarvexDoc::BuildViews() {
    RefreshCanvasList();
    m_bViewsBuilt = BuildViews(GetCanvases());
    ShowWorkPages();
}

// Turns the canvas list into tabs. The function-line canvas gets no tab: it is given to the
// window's own function view and its index view. Every other canvas gets a main tab and its extra
// pages. Returns false, before anything is built, if the machine, the window or one of the fixed
// views is absent.
bool CTarvexDoc::BuildViews(stitchbed::CanvasList* canvases) {
    CFuncView* funcView = GetFuncView();
    CFuncIndView* funcIndView = GetFuncIndView();
    stitchbed::CStitchbedType* machine = GetStitchbed();
    if (machine == nullptr || m_window == nullptr || m_window->TabView() == nullptr ||
        funcView == nullptr || funcIndView == nullptr || canvases == nullptr) {
        return false;
    }
    const int tabStripOffset = m_window->TabStripOffset();
    std::vector<CPicView*> views;
    int page = 0;
    for (const std::unique_ptr<stitchbed::CanvasInfoTag>& canvas : *canvases) {
        // An empty slot still counts, so that a page index stays the canvas's position in the
        // list: in {A, empty, B}, B is page 2.
        if (!canvas) {
            ++page;
            continue;
        }
        if (canvas->isViewType(stitchbed::kViewTypeFuncLine)) {
            funcView->SetPageIndex(page);
            funcView->SetViewType(canvas->strViewType);
            funcView->AddMarginY(tabStripOffset);
            funcView->UpdateScrollSizes();
            funcIndView->InitFuncIndex(canvas->funcItemsInUse());
        } else {
            const auto addTab = [&](const QString& caption, int attach, const QString& viewType) {
                if (CPicView* view = m_window->AddPatternTab(caption, page, attach,
                                                             canvas->szBigGrid, viewType)) {
                    views.push_back(view);
                }
            };
            // The main tab is marked by -1, the extra ones by their index in canvas->pages. A page
            // count of 3 adds the tabs 0, 1 and 2, and a count of 14 stops at 9.
            addTab(canvas->strCaption, -1, canvas->strViewType);
            const int extraViews = std::min<int>(canvas->nPageCount, kMaxExtraViews);
            for (int attach = 0; attach < extraViews; ++attach) {
                const stitchbed::CanvasPageTag& extra =
                    canvas->pages.at(static_cast<std::size_t>(attach));
                addTab(extra.strPageCaption, attach, extra.strPageType);
            }
        }
        ++page;
    }
    if (m_environment.frame != nullptr) {
        m_environment.frame->AddDocumentEntry(m_strTitle, *this, views);
    }
    if (CMirrorView* mirror = GetMirrorView()) {
        mirror->AddMarginY(tabStripOffset);
    }
    m_window->ReactivateTab();
    if (const QMetaObject* actionView = machine->GetActionViewClass()) {
        m_window->AddActionTab(*actionView, Translated(u"Action View"));
    }
    return true;
}

// Creates the machine's work pages that do not exist yet and shows them all in the frame. Pages
// made earlier are used again, so this can be called more than once.
void CTarvexDoc::ShowWorkPages() {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    FrameServices* frame = m_environment.frame;
    if (machine == nullptr || frame == nullptr || m_window == nullptr ||
        m_window->TabView() == nullptr) {
        return;
    }
    for (stitchbed::tagPageParam& page : machine->GetWorkPageList()) {
        if (!page.pPage && page.pPageClass != nullptr) {
            // newInstance() gives null when the class has no invokable constructor. That case,
            // like an object that is no action page, is skipped below, and `made` deletes whatever
            // was created.
            std::unique_ptr<QObject> made(page.pPageClass->newInstance());
            auto* actionPage = dynamic_cast<stitchbed::CBaseActionPage*>(made.get());
            if (actionPage == nullptr) {
                continue;
            }
            // Ownership moves from `made` to the machine's page list. It is released only after
            // the cast succeeded, so the object always has exactly one owner.
            made.release();
            page.pPage.reset(actionPage);
            actionPage->SetOwnerView(m_window->TabView());
            // The name the workspace shows it under, which the page asks the
            // owner view to bring forward.
            actionPage->SetPageName(page.strWorkName);
            actionPage->SetOwnerMachine(machine);
        }
        if (page.pPage) {
            // Removing the name first keeps a repeated call from listing the same page twice.
            frame->RemoveWorkPage(page.strWorkName);
            frame->ShowWorkPage(page.strWorkName, *page.pPage);
        }
    }
}

// Only takes the pages out of the frame; the page objects stay in the machine's list. It therefore
// has to run before the machine is released.
void CTarvexDoc::RemoveWorkPages() {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    if (machine == nullptr || m_environment.frame == nullptr || m_window == nullptr ||
        m_window->TabView() == nullptr) {
        return;
    }
    for (const stitchbed::tagPageParam& page : machine->GetWorkPageList()) {
        m_environment.frame->RemoveWorkPage(page.strWorkName);
    }
}

// Gives nullptr for an unknown name and also for a page that is listed but was not created yet.
stitchbed::CBaseActionPage* CTarvexDoc::WorkPageWindow(const QString& workName) {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    if (machine == nullptr) {
        return nullptr;
    }
    for (const stitchbed::tagPageParam& page : machine->GetWorkPageList()) {
        if (page.strWorkName == workName) {
            return dynamic_cast<stitchbed::CBaseActionPage*>(page.pPage.get());
        }
    }
    return nullptr;
}

// An empty `viewType` stands for the type of the active picture view; without such a view the
// result is nullptr.
stitchbed::ColorItemMap* CTarvexDoc::GetColorItemDefMap(const QString& viewType) {
    stitchbed::CStitchbedType* machine = GetStitchbed();
    if (machine == nullptr) {
        return nullptr;
    }
    if (!viewType.isEmpty()) {
        return machine->GetColorItemDefMap(viewType);
    }
    const CPicView* active = GetActivePicView();
    return active != nullptr ? machine->GetColorItemDefMap(active->GetViewType()) : nullptr;
}

// View look-up ----------------------------------------------------------

CMirrorView* CTarvexDoc::GetMirrorView() const {
    return m_window != nullptr ? m_window->MirrorView() : nullptr;
}

CFuncView* CTarvexDoc::GetFuncView() const {
    return m_window != nullptr ? m_window->FuncView() : nullptr;
}

CFuncIndView* CTarvexDoc::GetFuncIndView() const {
    return m_window != nullptr ? m_window->FuncIndView() : nullptr;
}

CPicView* CTarvexDoc::GetActivePicView() const {
    return m_window != nullptr ? m_window->ActivePicView() : nullptr;
}

stitchbed::CBaseActionView* CTarvexDoc::FindActionView() const {
    if (m_window == nullptr || m_window->TabView() == nullptr) {
        return nullptr;
    }
    return m_window->TabView()->findChild<stitchbed::CBaseActionView*>();
}

std::vector<CPicView*> CTarvexDoc::GetPicViews() const {
    std::vector<CPicView*> views;
    for (sketchkit::DocumentView* view : GetViews()) {
        if (auto* picture = dynamic_cast<CPicView*>(view)) {
            views.push_back(picture);
        }
    }
    return views;
}

CPicView* CTarvexDoc::GetViewOfPage(int page) const {
    for (CPicView* view : GetPicViews()) {
        if (view->GetPageIndex() == page) {
            return view;
        }
    }
    return nullptr;
}

// Plain mirror views are passed over even when their type matches. The function-line view also
// counts as a mirror by its class, so it has to be let in explicitly.
CPicView* CTarvexDoc::GetPicViewOfType(const QString& viewType) const {
    for (CPicView* view : GetPicViews()) {
        if ((!isMirror(view) || isFuncView(view)) && view->GetViewType() == viewType) {
            return view;
        }
    }
    return nullptr;
}

bool CTarvexDoc::IsRulerSource(const CPicView* view) const {
    return view != nullptr && (isMirror(view) || view == GetActivePicView());
}

// Keeping the views in step ------------------------------------------------

void CTarvexDoc::UpdateAllRulers() {
    for (CPicView* view : GetPicViews()) {
        view->UpdateRulerScroll();
    }
}

// Scrolls the other picture views to `position`, each axis only where the page sizes agree. With a
// source page of 40 x 100 cells, a 40 x 80 page follows horizontally only and a 30 x 100 page
// vertically only. Nothing happens without an active picture view.
void CTarvexDoc::SyncScroll(QPoint position, sketchkit::DocumentView* source) {
    CPicView* active = GetActivePicView();
    if (active == nullptr || m_syncing) {
        return;
    }
    // Scrolling a view here may report a new position back to this method; the flag ends such a
    // nested call, and the rollback restores it on every way out.
    const QScopedValueRollback syncing(m_syncing, true);
    const QSize cells = GetSize(pageOf(source));
    for (CPicView* view : GetPicViews()) {
        if (view == source) {
            continue;
        }
        const QSize own = GetSize(view->GetPageIndex());
        const bool horizontal =
            own.width() == cells.width() && !isMirror(view) && !isMirror(source);
        view->SyncToScroll(
            horizontal ? std::optional(position.x()) : std::nullopt,
            own.height() == cells.height() ? std::optional(position.y()) : std::nullopt);
    }
    if (CFuncIndView* indicator = GetFuncIndView()) {
        indicator->OnSelChange();
    }
}

// Repeats the cross of `source` as a horizontal line in views with the same number of rows. The
// active view takes part regardless of the setting, mirror views only when MainMirror is on, and
// the source itself is left out.
void CTarvexDoc::SyncCross(QPoint client, sketchkit::DocumentView* source) {
    CPicView* active = GetActivePicView();
    if (active == nullptr) {
        return;
    }
    const int rows = GetSize(pageOf(source)).height();
    const bool mirrorsFollow = GetMainParameters(MainMirror) != 0;
    for (CPicView* view : GetPicViews()) {
        if (view != source && GetSize(view->GetPageIndex()).height() == rows &&
            (view == active || (mirrorsFollow && isMirror(view)))) {
            view->DrawCross(client, sketchkit::CNetworkView::kCrossHorizontal);
        }
    }
}

void CTarvexDoc::UpdateAllPatternViews() {
    UpdateAllViews(nullptr, sketchkit::UpdateHint::PageSize);
}

void CTarvexDoc::EmbedAllFloatingObjects() {
    for (CPicView* view : GetPicViews()) {
        if (view->CanCancel()) {
            view->EditCancel(true);
        }
        view->OnEmbedObjects();
    }
}

void CTarvexDoc::StopViewBlink() {
    for (CPicView* view : GetPicViews()) {
        view->StopBlink();
    }
}

void CTarvexDoc::ActivateNextTab() {
    if (m_window != nullptr) {
        m_window->StepTab(1);
    }
}

// Scrolls the function view to the column of the item named `typeName`, compared without regard to
// case. An unknown name, or a document without a function line, changes nothing.
void CTarvexDoc::ShowFuncLine(const QString& typeName) {
    CFuncView* view = GetFuncView();
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (view == nullptr || !GetCanvasInfo(stitchbed::kViewTypeFuncLine.toString(), canvas)) {
        return;
    }
    const auto items = canvas->funcItemsInUse();
    const auto item = std::find_if(items.begin(), items.end(), [&](const auto& candidate) {
        return candidate.strTypeName.compare(typeName, Qt::CaseInsensitive) == 0;
    });
    if (item == items.end()) {
        return;
    }
    // The column counts from 1 and the scroll bar from 0. Column 11 at a zoom ratio of 8 gives (11
    // - 1) * 8 = 80; the cast drops any fraction.
    view->horizontalScrollBar()->setValue(
        static_cast<int>(static_cast<float>(item->rcColumn.left - 1) * view->GetZoomRatio()));
    view->Refresh();
}

void CTarvexDoc::SelectFuncIndicator(int entry, bool onlyWhenNone) {
    if (CFuncIndView* indicator = GetFuncIndView()) {
        indicator->SelectEntry(entry, onlyWhenNone);
    }
}

void CTarvexDoc::MoveFuncIndicator(int entry) {
    if (CFuncIndView* indicator = GetFuncIndView()) {
        indicator->MoveToEntry(entry);
    }
}

}  // namespace tarvex
