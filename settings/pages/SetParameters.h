#pragma once

#include "platform/support/Export.h"
#include "settings/pages/SketchkitsInfo.h"

#include <cstdint>
#include <memory>

class QMenu;

namespace prefsmith {

class CPropertySetting;

// The pages of the "Settings" dialog by mask bit. The value 0x8 and every
// other bit select nothing.
inline constexpr std::uint32_t kAdvancePage = 0x1;
inline constexpr std::uint32_t kDrawPage = 0x2;
inline constexpr std::uint32_t kRotatePage = 0x4;
inline constexpr std::uint32_t kPenBrushPage = 0x10;
// Only with drawing tools to give keys to.
inline constexpr std::uint32_t kAcceleratorPage = 0x20;
inline constexpr std::uint32_t kFlatMachinePage = 0x40000000;
inline constexpr std::uint32_t kMachineTypePage = 0x80000000;

// The "Settings" sheet with the pages `mask` selects, in the order Draw,
// Rotate, Pen And Brush, Accelerator Key, Advance, Machine Type, Flat Machine.
// The tools, their count, the machine kind and its menu go to the Accelerator
// Key page; they may be null or 0. A caller selects at least one page.
VEK_EXPORT std::unique_ptr<CPropertySetting> MakeSettingsSheet(std::uint32_t mask,
                                                               const SketchkitsInfoTag* tools,
                                                               int count, int machineKind,
                                                               QMenu* machineMenu);

// Runs that sheet modally; true when it was closed with OK.
VEK_EXPORT bool SetParameters(std::uint32_t mask, const SketchkitsInfoTag* tools, int count,
                              int machineKind, QMenu* machineMenu);

}  // namespace prefsmith
