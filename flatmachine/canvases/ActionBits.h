#pragma once

#include <cstdint>

// The bits of a colour's action word (CVelmarType::GetActionType) that the
// flat machine's own checks read.
namespace velmar::action {

inline constexpr std::uint32_t FrontStitch = 0x1;
inline constexpr std::uint32_t BackStitch = 0x2;
inline constexpr std::uint32_t FrontTuck = 0x4;
inline constexpr std::uint32_t BackTuck = 0x8;
inline constexpr std::uint32_t SecondFunction = 0x20;
// With FrontStitch a front half action, with BackStitch a back one.
inline constexpr std::uint32_t Half = 0x80;
inline constexpr std::uint32_t TransferA = 0x1000;
inline constexpr std::uint32_t TransferB = 0x2000;
// Transfers of the kind that the bed of the row's stitches so far gives.
inline constexpr std::uint32_t TransferByBed = 0x10000 | 0x20000;
// A user-micro colour: its stitches come from the user-micro table.
inline constexpr std::uint32_t UserMicro = 0x40000000;
// A colour without a defined action.
inline constexpr std::uint32_t Undefined = 0x80000000;

inline constexpr bool IsUndefined(std::uint32_t action) {
    return (action & Undefined) != 0;
}

}  // namespace velmar::action
