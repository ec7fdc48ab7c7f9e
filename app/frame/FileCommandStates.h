#pragma once

#include <QObject>

#include <functional>

class QAction;

namespace tarvex {

class CTarvexDoc;

// Which commands of the File menu can be carried out: Close and Save As need
// a pattern, Save one that is modified or kept by auto-save, Import, Export,
// Print and Print Preview a pattern view. The states follow every released mouse button or
// key and every use of the commands themselves; the frame also asks when
// the menu opens and when another pattern window becomes active.
class FileCommandStates : public QObject {
public:
    struct Commands {
        QAction& close;
        QAction& save;
        QAction& saveAs;
        QAction& importFile;
        QAction& exportFile;
        QAction& print;
        QAction& printPreview;
    };
    using ActiveDocument = std::function<CTarvexDoc*()>;

    FileCommandStates(Commands commands, ActiveDocument activeDocument, QObject* parent = nullptr);

    void refresh();

private:
    Commands m_commands;
    ActiveDocument m_activeDocument;
};

}  // namespace tarvex
