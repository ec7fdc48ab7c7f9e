#pragma once

#include "cntcompiler/CompileSettings.h"

#include <QString>

namespace pellok {

// The per-user data folder, ending in '/': $VEK_DATA_DIR, else
// $XDG_DATA_HOME/Morvalt VEK/, else ~/.local/share/Morvalt VEK/. Created
// when it does not exist yet.
QString UserDataFolder();

// The brand-mode flag as the marker file decides it: on unless "Pellok.ini"
// opens for reading in the per-user data folder or in `programFolder`.
bool ProbeBrandMode(const QString& programFolder);

// The brand-mode flag a compile starts with: the probe beside the running
// program (or in `programFolder` when given), turned on again by BREVANE.
bool BrandModeAtStart(const CompileSettings& settings, const QString& programFolder = {});

}  // namespace pellok
