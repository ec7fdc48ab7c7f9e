#pragma once

#include <cstdint>
#include <memory>

class QStyle;

namespace tarvex {

inline constexpr std::uint32_t kFirstLook = 32826;
inline constexpr std::uint32_t kLastLook = 32838;
inline constexpr std::uint32_t kDefaultLook = 32835;
inline constexpr std::uint32_t kImageLook = 32837;

// The look of a look command (kFirstLook to kLastLook); none for another id.
std::unique_ptr<QStyle> MakeLookStyle(std::uint32_t lookId);

}  // namespace tarvex
