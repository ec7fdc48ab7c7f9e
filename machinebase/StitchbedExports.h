#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <memory>
#include <type_traits>

namespace stitchbed {

class CStitchbedType;

// The factory exports of a machine library, as the editor resolves them.
using CreateStitchbedFn = CStitchbedType* (*)(const QString& factoryName);
using CreateStitchbed2Fn = CStitchbedType* (*)(const QString& factoryName,
                                               const QString& machineName);
using FreeStitchbedFn = void (*)(CStitchbedType* machine);

inline constexpr char kCreateStitchbed[] = "CreateStitchbed";
inline constexpr char kCreateStitchbed2[] = "CreateStitchbed2";
inline constexpr char kFreeStitchbed[] = "FreeStitchbed";

// A machine-type object with the FreeStitchbed of the library that made it:
// an object is always freed by its own library, before that library unloads.
using MachineTypePtr = std::unique_ptr<CStitchbedType, FreeStitchbedFn>;

}  // namespace stitchbed

// Every machine plug-in defines these. The base library defines
// CreateStitchbed (answering nullptr) and FreeStitchbed (doing nothing), so
// that no machine type is ever obtained from the base itself.
extern "C" {
// A new machine type of `factoryName` with the plug-in's first machine, or nullptr.
VEK_EXPORT stitchbed::CStitchbedType* CreateStitchbed(const QString& factoryName);
// A new machine type of that factory and machine, or nullptr.
VEK_EXPORT stitchbed::CStitchbedType* CreateStitchbed2(const QString& factoryName,
                                                       const QString& machineName);
// Deletes a machine type made by the same library; nullptr is ignored.
VEK_EXPORT void FreeStitchbed(stitchbed::CStitchbedType* machine);
}

static_assert(std::is_same_v<decltype(&CreateStitchbed), stitchbed::CreateStitchbedFn>);
static_assert(std::is_same_v<decltype(&CreateStitchbed2), stitchbed::CreateStitchbed2Fn>);
static_assert(std::is_same_v<decltype(&FreeStitchbed), stitchbed::FreeStitchbedFn>);
