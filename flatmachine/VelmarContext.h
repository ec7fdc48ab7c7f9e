#pragma once

#include "flatmachine/OwnedWindow.h"

#include <memory>

class QString;
class QWidget;

namespace platform::db {
class Connection;
}

namespace velmar {

class CVelmarType;
class CommandHost;
class CUwdDlg;
class CCompressDlg;
class CSlideDrawDlg;
class HcdConversionRunner;
struct MachineYarns;
struct PatternSideData;
struct FuncLineState;
struct CompileState;

// The parts of one machine type that the commands of its menu work on,
// handed to a command in place of the whole class. Built once by the
// machine type, which owns every part and outlives it.
struct VelmarContext {
    CVelmarType& machine;
    PatternSideData& pattern;
    MachineYarns& yarns;
    FuncLineState& funcLines;
    CompileState& compile;
    // Null when the machine database could not be opened.
    std::unique_ptr<platform::db::Connection>& connection;
    OwnedWindow<QWidget>& infoDialog;
    OwnedWindow<CUwdDlg>& uwdDialog;
    OwnedWindow<CCompressDlg>& compressDialog;
    OwnedWindow<CSlideDrawDlg>& slideDrawDialog;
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
