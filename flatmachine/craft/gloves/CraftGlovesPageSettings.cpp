/*
 * Moves one advanced page's keys between a settings record and the store, resets them or checks
 * them; each function walks CraftGlovesPageKeys, so the other pages' values in the record stay as
 * they are.
 */
#include "flatmachine/craft/gloves/CraftGlovesPageSettings.h"

#include "settings/groups/CraftBillSettings.h"

namespace velmar {

void LoadCraftGlovesSettings(tagCraftGlovesSettings& record, CraftGlovesPage page) {
    for (const int key : CraftGlovesPageKeys(page)) {
        record[key] = GetCraftGlovesParameters(key);
    }
}

void SaveCraftGlovesSettings(const tagCraftGlovesSettings& record, CraftGlovesPage page) {
    for (const int key : CraftGlovesPageKeys(page)) {
        SetCraftGlovesParameters(key, record[key]);
    }
}

void DefaultCraftGlovesSettings(tagCraftGlovesSettings& record, CraftGlovesPage page) {
    for (const int key : CraftGlovesPageKeys(page)) {
        record[key] = GetDefaultCraftGlovesParameters(key);
    }
}

// Stops at the first bad key in page order: 256 at key 10, with key 9 in range, makes the Speed
// page return 10.
std::optional<int> FirstUnfitCraftGlovesKey(const tagCraftGlovesSettings& record,
                                            CraftGlovesPage page) {
    for (const int key : CraftGlovesPageKeys(page)) {
        if (!IsCraftGlovesValue(record[key])) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace velmar
