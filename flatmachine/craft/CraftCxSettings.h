#pragma once

#include "platform/archive/ValuePairs.h"

#include <QPoint>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {
class ArchiveWriter;
}

// The CraftCx settings of the garment craft bill as one record, and the key
// lists of the four advanced pages that load, save, reset and carry them.
namespace velmar {

// 138 values: keys 0 to 3 at their own index, keys 6 to 139 at the key
// minus 2. Keys 4 and 5 (the check window's place) have no place here.
struct tagCraftCxSettings {
    static constexpr int kValues = 138;
    static constexpr int kLastKey = 139;

    std::array<std::int32_t, kValues> values{};

    static constexpr bool HasPlace(int key) {
        return key >= 0 && key <= kLastKey && key != 4 && key != 5;
    }
    // Throws std::out_of_range for a key without a place.
    static std::size_t Index(int key);

    std::int32_t& operator[](int key) { return values[Index(key)]; }
    std::int32_t operator[](int key) const { return values[Index(key)]; }

    friend bool operator==(const tagCraftCxSettings&, const tagCraftCxSettings&) = default;
};

// Where the check window opens and was last left: CheckPointX and
// CheckPointY; (-1, -1) lets the window system choose.
QPoint LoadCraftCxCheckPoint();
void SaveCraftCxCheckPoint(QPoint point);

// The advanced pages, in the order the sheet shows them.
enum class CraftCxPage { Fore, Back, Section, Other };

// The keys a page edits, in the order it loads them.
std::span<const int> CraftCxPageKeys(CraftCxPage page);

void LoadCraftCxSettings(tagCraftCxSettings& record, CraftCxPage page);
// The whole record: Fore, Back, Section, then Other.
tagCraftCxSettings LoadCraftCxSettings();
void SaveCraftCxSettings(const tagCraftCxSettings& record, CraftCxPage page);
// The page's keys at their defaults in `record`; the store is left alone.
void DefaultCraftCxSettings(tagCraftCxSettings& record, CraftCxPage page);

void WriteCraftCxPairs(platform::ArchiveWriter& archive, CraftCxPage page);
// Writes only the mapped values that differ from the stored ones.
void ReadCraftCxPairs(const platform::ValuePairs& pairs, CraftCxPage page);

// Toggle Color of the Fore and Back pages.
void ToggleNarrowingColors(tagCraftCxSettings& record, CraftCxPage page);

enum class CraftCxOtherCheck {
    Passed,
    AvailNeedles,  // more than 7
    Cottons,       // a positive odd number
    Codes,         // imports only: a colour code or section number outside 0 to 255
};
CraftCxOtherCheck CheckCraftCxOther(const tagCraftCxSettings& record);

// The narrowing steps of a piece, each with its own colour: 1 to 7.
inline constexpr int kNarrowingSteps = 7;

// The "Other Yarns" boxes: bits 0 to 7 of OtherYarns.
inline constexpr int kOtherYarnBoxes = 8;
using OtherYarnBoxes = std::array<int, kOtherYarnBoxes>;
OtherYarnBoxes OtherYarnsOfMask(int mask);
// `mask` with bits 0 to 7 set from the boxes, the higher bits kept.
int MaskOfOtherYarns(int mask, const OtherYarnBoxes& boxes);

}  // namespace velmar
