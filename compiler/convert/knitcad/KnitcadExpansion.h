#pragma once

#include "compiler/convert/knitcad/KnitcadStatus.h"
#include "platform/support/Export.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The working copy of a KnitCAD file: the file with its compressed sections
// expanded, kept in memory.
namespace compile {

// The largest file and working copy read; a real design is a few megabytes.
inline constexpr std::size_t KnitcadMaxWorkingCopyBytes = std::size_t{64} << 20;

struct KnitcadWorkingCopy {
    KnitcadStatus status = KnitcadStatus::Converted;
    std::vector<std::uint8_t> bytes;
};

// Copies the file stretch by stretch, each from one start marker to the
// next, expanding an LZSS section (0xB1) into a program section and a
// run-length section (0xB0) into a design section; the last stretch is
// copied as it is. A file or copy above the limit gives FileTypeError.
VEK_EXPORT KnitcadWorkingCopy ExpandKnitcadFile(std::span<const std::uint8_t> file);

}  // namespace compile
