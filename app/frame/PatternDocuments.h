#pragma once

#include "app/document/RecentFileList.h"
#include "app/frame/DocumentManager.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QMdiArea;

namespace tarvex {

class ApplicationProfile;
class CChildFrame;
class FrameServices;
class MainFrame;
class CTarvexDoc;

// The open pattern documents of the editor, each in its window in the main
// window's document area. A document outlives its window: the window goes
// first, then the document.
class PatternDocuments : public QObject, public DocumentManager {
public:
    PatternDocuments(ApplicationProfile& profile, QString programFolder);
    ~PatternDocuments() override;
    PatternDocuments(const PatternDocuments&) = delete;
    PatternDocuments& operator=(const PatternDocuments&) = delete;

    // The main window the documents show in; set before the first request.
    void attach(MainFrame& frame);

    void newDocument() override;
    void openDocument() override;
    void openDocumentFile(const QString& path) override;
    bool saveAllModified() override;
    bool saveDocument() override;
    bool saveDocumentAs() override;
    void closeDocument() override;
    void openRecentFile(int index) override;
    QStringList recentFiles() const override { return m_recentFiles.Files(); }
    void autoSave() override;

    const std::vector<std::unique_ptr<CTarvexDoc>>& documents() const { return m_documents; }
    CTarvexDoc* activeDocument() const override;

private:
    // A document with its window, not yet shown.
    CChildFrame* makeDocument();
    // Shows a document that was made or opened, or drops it when `ready` is
    // false.
    void finish(CChildFrame* window, bool ready);
    // The active document saves itself with `save`; its window then shows
    // its new name.
    bool saveActive(bool (CTarvexDoc::*save)());
    // The window shows the document's full path, or "Untitled", and whether
    // it is read-only.
    static void showTitle(CTarvexDoc& document);
    void close(CTarvexDoc* document);
    void forget(CTarvexDoc* document);

    ApplicationProfile& m_profile;
    RecentFileList m_recentFiles;
    QString m_programFolder;
    FrameServices* m_services = nullptr;
    // Gone with the main window, which may go first.
    QPointer<QMdiArea> m_area;
    std::vector<std::unique_ptr<CTarvexDoc>> m_documents;
};

}  // namespace tarvex
