#pragma once

#include <memory>

class QString;
class QWidget;

namespace velmar {

class CVelmarType;
class CommandHost;
class HcdConversionRunner;

// The parts of one machine type that the commands of its menu work on,
// handed to a command in place of the whole class. Built once by the
// machine type, which owns every part and outlives it.
struct VelmarContext {
    CVelmarType& machine;
    // Made with the first conversion of several files.
    std::unique_ptr<HcdConversionRunner>& hcdConversions;
};

// One run of a machine command: the main window it came from, the path of
// the active document and the host that speaks to that window.
struct MachineCommandCall {
    QWidget* mainWindow;
    const QString& documentPath;
    CommandHost& host;
};

}  // namespace velmar
