#pragma once

#include <QString>

#include <optional>

// The machine that new patterns are made for, as the profile keeps it
// between sessions.
namespace tarvex {

class ApplicationProfile;

struct MachineChoice {
    QString path;  // the plug-in library
    QString name;  // the machine, as the plug-in names it
    int type = 0;  // the plug-in's machine type
};

// Plug-ins are loaded from the program folder only, wherever a stored path
// pointed: a path with a folder (a '/' or '\' after its first character)
// becomes the program folder's file of the same name; any other is returned
// unchanged.
QString RerootMachinePath(const QString& path, const QString& programFolder);

// The machine makers' factory of the profile, by its Latin name: a Chinese
// name stored there is replaced, and a profile without one gets the suite's
// own factory, in the profile too. A name that is no known factory's stays.
QString MachineFactory(ApplicationProfile& profile);

// Whether new patterns take the stored choice without asking.
bool UsesStoredMachineChoice();

// The stored choice when new patterns take it without asking, re-rooted to
// the program folder. A stored plug-in that is not a machine plug-in of the
// program folder gives none and makes new patterns ask again.
std::optional<MachineChoice> StoredMachineChoice(ApplicationProfile& profile,
                                                 const QString& programFolder);

// The machine chosen last, to be offered first; empty when none was.
QString LastMachineName(const ApplicationProfile& profile);

// Keeps the choice, and whether new patterns take it without asking.
void StoreMachineChoice(ApplicationProfile& profile, const MachineChoice& choice,
                        bool dontAskAgain);

// Whether the file name of `path`, without folder and extension, takes at
// most `maxBytes` bytes in the machines' code page. A name with characters
// that the code page lacks does not fit.
bool FileNameFitsMachine(const QString& path, int maxBytes);

}  // namespace tarvex
