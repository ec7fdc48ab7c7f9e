#pragma once

#include <QString>
#include <QStringList>

namespace tarvex {

class CTarvexDoc;

// What the frame asks of the pattern documents: making, opening, saving and
// closing them, the recent-file list, asking to save them before the program
// ends, and saving on the auto-save timer; and which document is active.
class DocumentManager {
public:
    virtual ~DocumentManager() = default;

    virtual void newDocument() = 0;
    // Asks the user for a pattern file and opens it.
    virtual void openDocument() = 0;
    virtual void openDocumentFile(const QString& path) = 0;
    // Asks every modified document to save; false as soon as one refuses.
    virtual bool saveAllModified() = 0;
    // The active document saves itself, asking for a name when it has none;
    // true when it was saved.
    virtual bool saveDocument() = 0;
    // The active document saves itself under a name the user chooses; true
    // when it was saved.
    virtual bool saveDocumentAs() = 0;
    // The active document's window closes, asking to save a modified one.
    virtual void closeDocument() = 0;
    // Opens entry `index` of the recent-file list; a pattern that no longer
    // exists is taken off the list.
    virtual void openRecentFile(int index) = 0;
    // The recent-file list, newest first.
    virtual QStringList recentFiles() const = 0;
    // The active document saves itself; nothing without one.
    virtual void autoSave() = 0;
    // The document of the active window; null without one.
    virtual CTarvexDoc* activeDocument() const = 0;
};

}  // namespace tarvex
