#pragma once

#include <QStringList>

class QWidget;

// Other makers' knitting programs converted by the compiler library into HCD
// files beside them, for the machine's number of knitting systems.
namespace velmar {

class HcdConversionRunner;
struct VelmarContext;

enum class ForeignFormat {
    Knitcad,  // a KnitCAD design file (".000")
    Stoll,    // a Stoll program, named by its jacquard file (".JAC")
};

// The command: the files chosen in a file dialog that names the converter's
// version, converted in order, with the conversion options of the settings,
// into NAME.HCD beside each once the user agreed to replace HCD files of the
// same names. A file that does not convert is told with the converter's
// message. Several convert under the conversion window of `runner`, which
// shows each one's progress and result; one that converts alone is told
// with the HCD file written. Gives the HCD files written.
QStringList ConvertChosenForeignFiles(ForeignFormat format, int systems,
                                      HcdConversionRunner& runner);
// The same for the machine's systems under the machine's conversion window,
// made on the first call over `mainWindow`. False when no file was written.
bool ConvertForeignToHcd(VelmarContext& context, ForeignFormat format, QWidget* mainWindow);

}  // namespace velmar
