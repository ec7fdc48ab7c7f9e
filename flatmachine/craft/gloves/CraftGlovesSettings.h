#pragma once

#include "settings/groups/CraftBillSettings.h"

#include <array>
#include <cstdint>
#include <span>

// The CraftGloves settings as one record (element k holds key k) and the key
// runs of the three advanced pages that load and save them.
namespace velmar {

struct tagCraftGlovesSettings {
    static constexpr int kValues = 26;

    std::array<std::int32_t, kValues> values{};

    // Only for keys 0 to 25.
    std::int32_t& operator[](int key) { return values[static_cast<std::size_t>(key)]; }
    std::int32_t operator[](int key) const { return values[static_cast<std::size_t>(key)]; }
    // The low byte, which is what a canvas cell holds of a value.
    std::uint8_t Byte(int key) const { return static_cast<std::uint8_t>((*this)[key]); }

    friend bool operator==(const tagCraftGlovesSettings&, const tagCraftGlovesSettings&) = default;
};

// What a canvas cell holds of a value: 0 to 255. The pages and the parameter
// files refuse other values, which the canvas would keep only the low byte of.
inline constexpr int kCraftGlovesMostValue = 0xFF;
constexpr bool IsCraftGlovesValue(int value) {
    return value >= 0 && value <= kCraftGlovesMostValue;
}

// The advanced pages, in the order the sheet shows them.
enum class CraftGlovesPage { Stitch, Speed, Sink };

// Keys 0 to 8, 9 to 14 and 15 to 25.
std::span<const int> CraftGlovesPageKeys(CraftGlovesPage page);

// The whole record from the settings store: Stitch, Speed, then Sink keys.
tagCraftGlovesSettings LoadCraftGlovesSettings();

}  // namespace velmar
