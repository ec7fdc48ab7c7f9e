/*
 * Gives the key run of each advanced page and fills a settings record from the store by walking
 * the three runs.
 */
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"

#include "flatmachine/craft/CraftKeyRun.h"

namespace velmar {
namespace {

// The runs of 9, 6 and 11 keys together make up the record's 26 values.
constexpr auto kStitchKeys = CraftKeyRun<9>(CraftGlovesStitchStart);
constexpr auto kSpeedKeys = CraftKeyRun<6>(CraftGlovesSpeedStart);
constexpr auto kSinkKeys = CraftKeyRun<11>(CraftGlovesSinkStart);

}  // namespace

// The span points into the constant arrays above, so it stays valid after the call.
std::span<const int> CraftGlovesPageKeys(CraftGlovesPage page) {
    switch (page) {
        case CraftGlovesPage::Stitch:
            return kStitchKeys;
        case CraftGlovesPage::Speed:
            return kSpeedKeys;
        case CraftGlovesPage::Sink:
            return kSinkKeys;
    }
    return {};
}

tagCraftGlovesSettings LoadCraftGlovesSettings() {
    tagCraftGlovesSettings record;
    for (const CraftGlovesPage page :
         {CraftGlovesPage::Stitch, CraftGlovesPage::Speed, CraftGlovesPage::Sink}) {
        for (const int key : CraftGlovesPageKeys(page)) {
            record[key] = GetCraftGlovesParameters(key);
        }
    }
    return record;
}

}  // namespace velmar
