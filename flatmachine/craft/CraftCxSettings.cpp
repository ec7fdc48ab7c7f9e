/*
 * Moves the craft settings between the settings store, an in-memory record and archives, one page
 * at a time. Each page has a fixed list of keys, and loading, saving, resetting and the archive
 * functions all walk that list, so a key's place in it decides which page carries it. Pages edit
 * the record, and the store changes only on a save or an archive read. The archive functions work
 * on the store directly and do not see unsaved edits in a record. The remaining functions work on
 * values alone: swapping narrowing colours, checking limits and unpacking or packing the
 * other-yarns mask.
 */
#include "flatmachine/craft/CraftCxSettings.h"

#include "flatmachine/craft/CraftKeyRun.h"
#include "settings/groups/CraftBillSettings.h"

#include <stdexcept>

namespace velmar {
namespace {

template <std::size_t A, std::size_t B>
constexpr std::array<int, A + B> joined(const std::array<int, A>& a, const std::array<int, B>& b) {
    std::array<int, A + B> keys{};
    for (std::size_t i = 0; i < A; ++i) {
        keys[i] = a[i];
    }
    for (std::size_t i = 0; i < B; ++i) {
        keys[A + i] = b[i];
    }
    return keys;
}

constexpr auto kForePageKeys = CraftKeyRun<31>(CraftCxNarrowingColorEnabled);
// The narrowing switch is in both the Fore and the Back list, so saving either page stores it, and
// the page saved last decides its value. The four lists have 31, 31, 41 and 36 entries, 139 in
// all; counting the shared key once leaves the 138 values of the record.
constexpr auto kBackPageKeys =
    joined(std::array{static_cast<int>(CraftCxNarrowingColorEnabled)}, CraftKeyRun<30>(69));
constexpr auto kSectionPageKeys = CraftKeyRun<41>(CraftCxSectionBirdEyes);
// The page's edits first, then its modes, then the rest.
constexpr auto kOtherPageKeys =
    joined(joined(CraftKeyRun<9>(CraftCxAvailNeedles), CraftKeyRun<4>(0)), CraftKeyRun<23>(15));

// The narrowing colour of a step and its alternative, which Toggle Color
// swaps: steps 1 to 7 in order.
struct TogglePairs {
    std::array<int, kNarrowingSteps> usual;
    std::array<int, kNarrowingSteps> other;
};
constexpr TogglePairs kForeToggle{{61, 62, 63, 64, 65, 66, 67},
                                  {101, 102, 103, 104, 228, 229, 230}};
constexpr TogglePairs kBackToggle{{91, 92, 93, 94, 95, 96, 97},
                                  {105, 106, 107, 108, 237, 238, 239}};

// Treats seven successive keys from firstKey as steps 1 to 7. Each value is compared only with the
// pair of its own step: in the Fore table step 5 swaps 65 and 228, while a 61 found there stays. A
// colour outside the pair is kept, and a second toggle restores the first state.
void toggleRun(tagCraftCxSettings& record, int firstKey, const TogglePairs& pairs) {
    for (int step = 0; step < kNarrowingSteps; ++step) {
        std::int32_t& value = record[firstKey + step];
        const auto index = static_cast<std::size_t>(step);
        if (value == pairs.usual[index]) {
            value = pairs.other[index];
        } else if (value == pairs.other[index]) {
            value = pairs.usual[index];
        }
    }
}

}  // namespace

std::size_t tagCraftCxSettings::Index(int key) {
    // Tested before the conversion, so a negative key throws instead of becoming a huge index.
    if (!HasPlace(key)) {
        throw std::out_of_range("CraftCx key without a place in the record");
    }
    constexpr int kUnplaced = 2;
    // Closes the gap left by the two check window keys: key 3 stays 3, key 6 becomes 4 and key 139
    // becomes 137, the last index.
    return static_cast<std::size_t>(key < CraftCxCheckPointX ? key : key - kUnplaced);
}

std::span<const int> CraftCxPageKeys(CraftCxPage page) {
    switch (page) {
        case CraftCxPage::Fore:
            return kForePageKeys;
        case CraftCxPage::Back:
            return kBackPageKeys;
        case CraftCxPage::Section:
            return kSectionPageKeys;
        case CraftCxPage::Other:
            break;
    }
    // Other is returned after the switch, so every path returns a list. The lists are constants of
    // the program, so the returned span stays valid.
    return kOtherPageKeys;
}

void LoadCraftCxSettings(tagCraftCxSettings& record, CraftCxPage page) {
    for (const int key : CraftCxPageKeys(page)) {
        record[key] = GetCraftCxParameters(key);
    }
}

tagCraftCxSettings LoadCraftCxSettings() {
    tagCraftCxSettings record;
    for (const CraftCxPage page :
         {CraftCxPage::Fore, CraftCxPage::Back, CraftCxPage::Section, CraftCxPage::Other}) {
        LoadCraftCxSettings(record, page);
    }
    return record;
}

// Goes straight to the store, because these two keys have no place in the record and its operator
// would throw.
QPoint LoadCraftCxCheckPoint() {
    return {GetCraftCxParameters(CraftCxCheckPointX), GetCraftCxParameters(CraftCxCheckPointY)};
}

void SaveCraftCxCheckPoint(QPoint point) {
    SetCraftCxParameters(CraftCxCheckPointX, point.x());
    SetCraftCxParameters(CraftCxCheckPointY, point.y());
}

void SaveCraftCxSettings(const tagCraftCxSettings& record, CraftCxPage page) {
    for (const int key : CraftCxPageKeys(page)) {
        SetCraftCxParameters(key, record[key]);
    }
}

void DefaultCraftCxSettings(tagCraftCxSettings& record, CraftCxPage page) {
    for (const int key : CraftCxPageKeys(page)) {
        record[key] = GetDefaultCraftCxParameters(key);
    }
}

void WriteCraftCxPairs(platform::ArchiveWriter& archive, CraftCxPage page) {
    for (const int key : CraftCxPageKeys(page)) {
        QString name;
        int value = 0;
        if (GetCraftCxParametersPair(key, name, value)) {
            platform::writeValuePair(archive, name, value);
        }
    }
}

void ReadCraftCxPairs(const platform::ValuePairs& pairs, CraftCxPage page) {
    for (const int key : CraftCxPageKeys(page)) {
        QString name;
        int value = 0;
        if (!GetCraftCxParametersPair(key, name, value)) {
            continue;
        }
        const auto found = pairs.find(name);
        // A name absent from the archive leaves its stored value alone. Records loaded earlier do
        // not change with the store and have to be loaded again to show what was read.
        if (found != pairs.end() && found->second != value) {
            SetCraftCxParameters(key, found->second);
        }
    }
}

// Body and neck of one side of the fabric share a table. The Section and Other pages have no such
// colours, so for them nothing happens.
void ToggleNarrowingColors(tagCraftCxSettings& record, CraftCxPage page) {
    if (page == CraftCxPage::Fore) {
        toggleRun(record, CraftCxForeRightBody1, kForeToggle);
        toggleRun(record, CraftCxForeLeftNeck1, kForeToggle);
    } else if (page == CraftCxPage::Back) {
        toggleRun(record, CraftCxBackLeftBody1, kBackToggle);
        toggleRun(record, CraftCxBackRightNeck1, kBackToggle);
    }
}

// The needles are tested first, so a record that breaks both rules reports AvailNeedles. Seven
// needles pass and 8 do not; a cotton number of 12 passes and 13 does not.
CraftCxOtherCheck CheckCraftCxOther(const tagCraftCxSettings& record) {
    constexpr int kMostAvailNeedles = 7;
    if (record[CraftCxAvailNeedles] > kMostAvailNeedles) {
        return CraftCxOtherCheck::AvailNeedles;
    }
    if (record[CraftCxCottons] % 2 == 1) {
        return CraftCxOtherCheck::Cottons;
    }
    return CraftCxOtherCheck::Passed;
}

OtherYarnBoxes OtherYarnsOfMask(int mask) {
    OtherYarnBoxes boxes{};
    for (int bit = 0; bit < kOtherYarnBoxes; ++bit) {
        // Mask 5 sets boxes 0 and 2 to 1. Bits above 7 are dropped here, which is why
        // MaskOfOtherYarns needs the old mask.
        boxes[static_cast<std::size_t>(bit)] = (mask >> bit) & 1;
    }
    return boxes;
}

// Mask 261 is 256 + 4 + 1; with only box 1 ticked, bits 0 and 2 are cleared and bit 1 is set,
// which gives 258.
int MaskOfOtherYarns(int mask, const OtherYarnBoxes& boxes) {
    for (int bit = 0; bit < kOtherYarnBoxes; ++bit) {
        if (boxes[static_cast<std::size_t>(bit)] != 0) {
            mask |= 1 << bit;
        } else {
            mask &= ~(1 << bit);
        }
    }
    return mask;
}

}  // namespace velmar
