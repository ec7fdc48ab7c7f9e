#pragma once

#include "app/document/DiskStamp.h"
#include "app/document/MachineBinding.h"
#include "app/document/PatternDocumentFile.h"
#include "drawing/document/DrawDoc.h"

#include <QString>

#include <memory>

namespace platform {
class FileSteps;
}

namespace stitchbed {
class CBaseActionView;
}

namespace tarvex {

class ApplicationProfile;
class CFuncIndView;
class CFuncView;
class CMirrorView;
class CPicView;
class CSelMachineDlg;
class DocumentLock;
class DocumentWindow;
class FrameServices;
class RecentFileList;

// The pattern document: the drawing document over the canvases of one
// machine type, which a machine plug-in makes for it and which it frees
// through that plug-in. It binds the machine on new and open, saves the
// document file and the compile input files beside it, keeps a recovery copy
// on auto-save, and offers its views the services that keep them in step.
// While it is open it holds the lock of its file, so that another editor
// opens the same file only read-only; a file that cannot be saved where it is
// opens read-only too; a read-only document is saved only under another name.
class CTarvexDoc : public sketchkit::CDrawDoc, private DocumentParts {
public:
    // What the document needs of the running editor.
    struct Environment {
        ApplicationProfile* profile = nullptr;
        // Where the machine plug-ins are loaded from, and nowhere else.
        QString programFolder;
        FrameServices* frame = nullptr;
        // Where files opened and saved are remembered; none keeps no list.
        RecentFileList* recentFiles = nullptr;
        // The steps by which a save puts the pattern's files in place; none
        // takes the disk's.
        platform::FileSteps* fileSteps = nullptr;
    };

    explicit CTarvexDoc(Environment environment);
    ~CTarvexDoc() override;

    // The window that shows the document, made before new or open and
    // gone before the document; null while there is none.
    void SetWindow(DocumentWindow* window) { m_window = window; }
    DocumentWindow* GetWindow() const { return m_window; }
    FrameServices* GetFrame() const { return m_environment.frame; }

    // Life. New asks for the machine when none is stored (false when the
    // user cancelled or the machine cannot be bound); open reads the file at
    // `path`, read-only when the user chose so because another editor has it
    // open; save writes the document to `path` and then the compile input
    // files beside it, asking first when the file at its own path was changed
    // on disk since it was read or saved here; false, after telling the user,
    // when it failed or the user declined.
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path);
    bool OnSaveDocument(const QString& path);
    // Saves to the document's path, asking for one when it has none; false
    // when the user cancelled or the save failed.
    bool DoFileSave();
    // Saves under a name the user chooses, starting in the pattern's folder;
    // the lock and the recovery copy move to the new name.
    bool DoFileSaveAs();
    // Asks to save a modified document; false keeps it open. Not saving
    // drops the recovery copy.
    bool SaveModified();
    void OnCloseDocument() override;
    // Writes a recovery copy of a modified, saved document beside its file;
    // a failure is told once, until an automatic save succeeds again.
    void AutoSave();

    const QString& GetPathName() const { return m_strPathName; }
    // Another editor held the file's lock when it was opened, or the file
    // cannot be saved where it is.
    bool IsReadOnly() const { return m_readOnly; }
    // An imported pattern takes the name it was given, unless the document
    // already has a file of its own: then only its entry in the main
    // window's list shows the name. The file is written at the next save.
    void AdoptPathName(const QString& path);
    // The full path once the document has one, else `title`.
    void SetTitle(const QString& title);
    const QString& GetTitle() const { return m_strTitle; }
    // Where auto-save keeps the copy of the document at `path`.
    static QString RecoveryPath(const QString& path);

    // Machine.
    bool InitMachine(const QString& path, const QString& machineName, int machineType,
                     CSelMachineDlg* dialog);
    void ReleaseMachine(bool freeLibrary);
    stitchbed::CStitchbedType* GetStitchbed() override;
    int GetMachineType() override;

    // Views.
    bool BuildViews(stitchbed::CanvasList* canvases);
    void RefreshCanvasList();
    void ShowWorkPages();
    void RemoveWorkPages();

    // An empty view type stands for the active pattern view's.
    stitchbed::ColorItemMap* GetColorItemDefMap(const QString& viewType) override;

    CMirrorView* GetMirrorView() const;
    CFuncView* GetFuncView() const;
    CFuncIndView* GetFuncIndView() const;
    // The pattern view of the active tab; none when that tab holds none.
    CPicView* GetActivePicView() const;
    // Pattern, mirror and function-line views, in the order they came.
    std::vector<CPicView*> GetPicViews() const;
    CPicView* GetViewOfPage(int page) const;
    // The first pattern or function-line view of exactly `viewType`.
    CPicView* GetPicViewOfType(const QString& viewType) const;
    bool IsRulerSource(const CPicView* view) const;

    void SyncScroll(QPoint position, sketchkit::DocumentView* source) override;
    void SyncCross(QPoint client, sketchkit::DocumentView* source) override;
    void UpdateAllPatternViews();
    // Every pattern view sends its scroll position to its rulers.
    void UpdateAllRulers();

    void EmbedAllFloatingObjects();
    void StopViewBlink();
    void ActivateNextTab();
    void ShowFuncLine(const QString& typeName);
    void SelectFuncIndicator(int entry, bool onlyWhenNone);
    void MoveFuncIndicator(int entry);

private:
    bool ReadDocument(const QString& path) override;
    // The document file's side of reading and writing.
    stitchbed::CStitchbedType* BindMachine(const StoredMachine& stored) override;
    void BuildViews() override;
    stitchbed::CBaseActionPage* WorkPageWindow(const QString& workName) override;

    // Writes the document at `path` with its compile inputs; false, after
    // telling the user, when the document was not saved. `compiled` tells
    // whether its compile inputs were written too.
    bool saveFiles(const QString& path, bool& compiled);
    stitchbed::CBaseActionView* FindActionView() const;
    bool offerRecovery(const QString& path);
    // Tells why the pattern at `path` opened read-only though no other
    // editor has it: `reason` keeps it from being saved there.
    static void tellOpenedReadOnly(const QString& path, const QString& reason);
    QString displayName() const;
    // Takes the lock of the file at `path`; false when another editor holds
    // it and the user would not open the file read-only.
    bool lockForOpening(const QString& path);
    bool mayReplaceChangedFile() const;
    bool offerSaveAs();
    void takePathName(const QString& path);

    std::unique_ptr<DocumentLock> m_lock;
    bool m_readOnly = false;
    // The document's file as it was read or last saved here.
    DiskStamp m_diskStamp;

    Environment m_environment;
    DocumentWindow* m_window = nullptr;
    std::unique_ptr<MachineBinding> m_machine;
    QString m_strMachineDll;
    QString m_strPathName;
    QString m_strTitle;
    bool m_bViewsBuilt = false;
    bool m_bConverted = false;
    bool m_syncing = false;
};

}  // namespace tarvex
