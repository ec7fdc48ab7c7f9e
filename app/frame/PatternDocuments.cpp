/*
 * Creates, opens, saves and closes pattern documents and keeps each one paired with its window. A
 * new or opened document goes through makeDocument, then its own load or reset, then finish, which
 * shows the window or drops both. Closing runs the other way: the window reports that it is
 * closing, deletes itself, and its destruction makes forget release the document. The list of
 * documents owns them, while the document area is held weakly and checked before use. attach has
 * to come before the first document, since makeDocument hands the frame's services on.
 */
#include "app/frame/PatternDocuments.h"

#include "app/document/PatternFileDialog.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/MainFrame.h"
#include "app/window/ChildFrame.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"

#include <QFileInfo>
#include <QMdiArea>

#include <algorithm>

namespace tarvex {

PatternDocuments::PatternDocuments(ApplicationProfile& profile, QString programFolder)
    : m_profile(profile), m_recentFiles(profile), m_programFolder(std::move(programFolder)) {}

// The windows go before their documents.
PatternDocuments::~PatternDocuments() {
    // Deleting a window runs forget through its destroyed signal, which erases from m_documents,
    // so this has to happen while the members still exist.
    if (m_area) {
        qDeleteAll(m_area->subWindowList());
    }
}

void PatternDocuments::attach(MainFrame& frame) {
    m_services = &frame;
    m_area = &frame.mdiArea();
}

CTarvexDoc* PatternDocuments::activeDocument() const {
    auto* window = m_area ? qobject_cast<CChildFrame*>(m_area->activeSubWindow()) : nullptr;
    if (window == nullptr) {
        return nullptr;
    }
    const auto found = std::find_if(m_documents.begin(), m_documents.end(),
                                    [&](const auto& doc) { return doc->GetWindow() == window; });
    return found != m_documents.end() ? found->get() : nullptr;
}

CChildFrame* PatternDocuments::makeDocument() {
    // The reference stays good when the vector grows, since the vector holds pointers and the
    // document itself does not move.
    CTarvexDoc& document = *m_documents.emplace_back(std::make_unique<CTarvexDoc>(
        CTarvexDoc::Environment{&m_profile, m_programFolder, m_services, &m_recentFiles}));
    auto* window = new CChildFrame(document);
    window->setAttribute(Qt::WA_DeleteOnClose);
    connect(window, &CChildFrame::closing, this, &PatternDocuments::close);
    return window;
}

void PatternDocuments::finish(CChildFrame* window, bool ready) {
    CTarvexDoc* document = nullptr;
    for (const auto& candidate : m_documents) {
        if (candidate->GetWindow() == window) {
            document = candidate.get();
        }
    }
    if (!ready || !m_area) {
        // The destroyed signal is not connected yet at this point, so the document has to be
        // dropped by hand, after its window.
        delete window;
        forget(document);
        return;
    }
    // Connected only for a document that is kept. From here on the end of the window, however it
    // comes about, releases the document.
    connect(window, &QObject::destroyed, this, [this, document] { forget(document); });
    showTitle(*document);
    m_area->addSubWindow(window);
    window->showMaximized();
}

void PatternDocuments::newDocument() {
    CChildFrame* window = makeDocument();
    // The last document is the one makeDocument has just appended.
    finish(window, m_documents.back()->OnNewDocument());
}

void PatternDocuments::openDocument() {
    const QString path = AskPatternFile(platform::FileDialogKind::Open);
    if (!path.isEmpty()) {
        openDocumentFile(path);
    }
}

void PatternDocuments::openDocumentFile(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& document : m_documents) {
        // Paths are compared in absolute form, so a relative path to an open pattern brings its
        // window forward instead of opening it twice.
        if (document->GetPathName() == absolute && m_area) {
            m_area->setActiveSubWindow(dynamic_cast<CChildFrame*>(document->GetWindow()));
            return;
        }
    }
    CChildFrame* window = makeDocument();
    finish(window, m_documents.back()->OnOpenDocument(absolute));
}

bool PatternDocuments::saveAllModified() {
    // Stops at the first document whose SaveModified returns false; the ones after it are not
    // asked.
    return std::all_of(m_documents.begin(), m_documents.end(),
                       [](const auto& document) { return document->SaveModified(); });
}

bool PatternDocuments::saveDocument() {
    return saveActive(&CTarvexDoc::DoFileSave);
}

bool PatternDocuments::saveDocumentAs() {
    return saveActive(&CTarvexDoc::DoFileSaveAs);
}

bool PatternDocuments::saveActive(bool (CTarvexDoc::*save)()) {
    CTarvexDoc* document = activeDocument();
    if (document == nullptr || !(document->*save)()) {
        return false;
    }
    showTitle(*document);
    return true;
}

void PatternDocuments::closeDocument() {
    CTarvexDoc* document = activeDocument();
    if (auto* window =
            document != nullptr ? dynamic_cast<CChildFrame*>(document->GetWindow()) : nullptr) {
        window->close();
    }
}

// A pattern that cannot be opened for another reason stays on the list: it
// may open again later.
void PatternDocuments::openRecentFile(int index) {
    // An index outside the list yields an empty string, which ends the request.
    const QString path = m_recentFiles.Files().value(index);
    if (path.isEmpty()) {
        return;
    }
    // A folder at that path fails this test too, so it is also taken off the list.
    if (!QFileInfo(path).isFile()) {
        m_recentFiles.Remove(path);
        prefsmith::Message(
            CLanguageHelper::GetLangString(
                u"The pattern %1 no longer exists. It has been taken off the list of recent "
                u"files."_qs)
                .arg(path),
            {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
        return;
    }
    openDocumentFile(path);
}

void PatternDocuments::autoSave() {
    if (CTarvexDoc* document = activeDocument()) {
        document->AutoSave();
    }
}

void PatternDocuments::showTitle(CTarvexDoc& document) {
    if (auto* window = dynamic_cast<CChildFrame*>(document.GetWindow())) {
        const QString title = document.GetTitle().isEmpty()
                                  ? CLanguageHelper::GetLangString(u"Untitled"_qs)
                                  : document.GetTitle();
        window->setWindowTitle(document.IsReadOnly()
                                   ? CLanguageHelper::GetLangString(u"%1 (read-only)"_qs).arg(title)
                                   : title);
    }
}

void PatternDocuments::close(CTarvexDoc* document) {
    // The document is only told here; it is released later, when its window is destroyed.
    document->OnCloseDocument();
}

void PatternDocuments::forget(CTarvexDoc* document) {
    // Compares addresses without using the document, so a null pointer simply matches nothing.
    std::erase_if(m_documents, [document](const auto& held) { return held.get() == document; });
}

}  // namespace tarvex
