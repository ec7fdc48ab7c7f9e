#pragma once

#include <QString>

class QWidget;

namespace tarvex {

// What the frame asks of the pattern documents: making and opening them,
// asking to save them before the program ends, and saving on the auto-save
// timer.
class DocumentManager {
public:
    virtual ~DocumentManager() = default;

    virtual void newDocument() = 0;
    // Asks the user for a pattern file and opens it.
    virtual void openDocument() = 0;
    virtual void openDocumentFile(const QString& path) = 0;
    // Asks every modified document to save; false as soon as one refuses.
    virtual bool saveAllModified() = 0;
    // The active document saves itself; nothing without one.
    virtual void autoSave() = 0;
};

// The documents of an editor built without the pattern document: every
// request to make or open one says that they are not available.
class UnavailableDocuments : public DocumentManager {
public:
    void newDocument() override;
    void openDocument() override;
    void openDocumentFile(const QString& path) override;
    bool saveAllModified() override { return true; }
    void autoSave() override {}
};

}  // namespace tarvex
