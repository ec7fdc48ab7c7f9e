#pragma once

#include "flatmachine/craft/gloves/CraftGlovesSettings.h"

#include <optional>

// What an advanced page does with its run of the gloves settings: load it,
// check it, store it and reset it in the page's own copy.
namespace velmar {

void LoadCraftGlovesSettings(tagCraftGlovesSettings& record, CraftGlovesPage page);
void SaveCraftGlovesSettings(const tagCraftGlovesSettings& record, CraftGlovesPage page);
// The page's keys at their defaults in `record`; the store is left alone.
void DefaultCraftGlovesSettings(tagCraftGlovesSettings& record, CraftGlovesPage page);

// The page's first key whose value a canvas cell cannot hold
// (IsCraftGlovesValue); none when all fit.
std::optional<int> FirstUnfitCraftGlovesKey(const tagCraftGlovesSettings& record,
                                            CraftGlovesPage page);

}  // namespace velmar
