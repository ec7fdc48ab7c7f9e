/*
 * Enables the File menu's actions from the active document, recomputing all seven at each refresh
 * instead of tracking changes.
 */
#include "app/frame/FileCommandStates.h"

#include "app/document/TarvexDoc.h"
#include "app/frame/AfterInput.h"

#include <QAction>

namespace tarvex {

// Commands holds references, so the actions must outlive this object; the callback must already
// work, as refresh() runs before the constructor ends.
FileCommandStates::FileCommandStates(Commands commands, ActiveDocument activeDocument,
                                     QObject* parent)
    : QObject(parent), m_commands(commands), m_activeDocument(std::move(activeDocument)) {
    new AfterInput([this] { refresh(); }, this);
    // Connected after the commands' own handlers, so that the states show
    // what the command left.
    for (QAction* command :
         {&m_commands.close, &m_commands.save, &m_commands.saveAs, &m_commands.importFile,
          &m_commands.exportFile, &m_commands.print, &m_commands.printPreview}) {
        connect(command, &QAction::triggered, this, &FileCommandStates::refresh);
    }
    refresh();
}

void FileCommandStates::refresh() {
    CTarvexDoc* document = m_activeDocument();
    const bool withDocument = document != nullptr;
    // A document can be without an active view, so this is the stricter test; it implies
    // withDocument.
    const bool withView = withDocument && document->GetActivePicView() != nullptr;
    m_commands.close.setEnabled(withDocument);
    m_commands.saveAs.setEnabled(withDocument);
    // An unmodified document still enables Save when IsAutoSave() is true.
    m_commands.save.setEnabled(withDocument && (document->IsModified() || document->IsAutoSave()));
    for (QAction* viewCommand : {&m_commands.importFile, &m_commands.exportFile, &m_commands.print,
                                 &m_commands.printPreview}) {
        viewCommand->setEnabled(withView);
    }
}

}  // namespace tarvex
