#pragma once

#include "machinebase/StitchbedExports.h"
#include "platform/plugin/PluginLibrary.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace tarvex {

// A machine plug-in of the program folder and the machines it offers for a
// factory: its library, the machine type it made to be asked (freed by that
// library before it unloads) and the machines' names.
struct MachinePluginEntry {
    platform::PluginLibrary library;  // declared first: outlives the probe
    stitchbed::MachineTypePtr probe{nullptr, nullptr};
    QString path;
    QStringList names;
};

// Whether a library's file name names a machine kind the editor drives:
// flat machines, gloves, circular machines, quilted and silk stockings,
// underwear; in any case.
bool NamesMachineKind(const QString& fileName);

// The file in `programFolder` that a library name stored in a document loads,
// when the scan below would take a file of that name: a plain file name (see
// platform::pluginFilePath) of a shared library that names a machine kind.
// No value otherwise, so that a document cannot have any other library of the
// program folder loaded.
std::optional<QString> MachinePluginPath(const QString& programFolder, const QString& storedName);

// The plug-ins in `programFolder` (and nowhere else) whose file name names
// a machine kind and which offer at least one machine of `factory`, in file
// name order. A library that does not load, lacks its exports, knows no such
// factory or offers no machine is left out and unloaded.
std::vector<std::unique_ptr<MachinePluginEntry>> ScanMachinePlugins(const QString& programFolder,
                                                                    const QString& factory);

}  // namespace tarvex
