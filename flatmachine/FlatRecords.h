#pragma once

#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/ShimaControlParams.h"

#include <cstdint>
#include <optional>
#include <span>

// Small records that the flat machine shares between its commands and the
// compiler library, with the operations the machine applies to them.
namespace velmar {

// Options that a compile cannot work with are brought into range: a tuck
// interval or tuck number of 0 or below becomes 1, a negative automatic yarn
// follow 0.
void ClampCompileParameter(compile::tagMachineCompileParameter& parameter);

// The options of a KnitCAD conversion as the flat machine makes them, before
// its settings are put in: everything 0, but the sorted carrier lists and
// the machine's two reordering values.
compile::ShimaControlParams ConstructedShimaControlParams();

// An unsigned octal number written as text in a fixed field of another
// controller's files: leading blanks skipped, digits up to the field's end
// or the first other byte. Nothing when the field holds no digit.
std::optional<std::uint32_t> ReadOctalField(std::span<const std::uint8_t> field);

}  // namespace velmar
