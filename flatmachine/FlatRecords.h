#pragma once

#include "compiler/records/MachineCompileParameter.h"

#include <array>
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

// Which yarns a compile expands, and into which yarn: four tables of 128
// bytes, indexed by yarn.
struct tagYarnExpand {
    static constexpr std::size_t kYarns = 128;

    std::array<std::uint8_t, kYarns> used{};
    std::array<std::uint8_t, kYarns> expandYarn{};
    std::array<std::uint8_t, kYarns> value2{};
    std::array<std::uint8_t, kYarns> value3{};

    // A yarn not yet in use is expanded into yarn 19 - k; one in use stays.
    void MarkYarn(std::size_t yarn);
    void ClearYarn(std::size_t yarn);

    bool operator==(const tagYarnExpand&) const = default;
};

// An unsigned octal number written as text in a fixed field of another
// controller's files: leading blanks skipped, digits up to the field's end
// or the first other byte. Nothing when the field holds no digit.
std::optional<std::uint32_t> ReadOctalField(std::span<const std::uint8_t> field);

}  // namespace velmar
