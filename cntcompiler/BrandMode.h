#pragma once

#include "cntcompiler/CompileSettings.h"

#include <QString>

namespace pellok {

// The brand-mode flag as the marker file decides it: on unless a marker
// stands in the per-user data folder or in `programFolder`
// (platform/folders/BrandMarkerRule.h).
bool ProbeBrandMode(const QString& programFolder);

// The brand-mode flag a compile starts with: the probe beside the running
// program (or in `programFolder` when given), turned on again by BREVANE.
bool BrandModeAtStart(const CompileSettings& settings, const QString& programFolder = {});

}  // namespace pellok
