#include "flatmachine/craft/gloves/CraftGlovesSettings.h"

namespace velmar {
namespace {

template <std::size_t N>
constexpr std::array<int, N> keyRun(int first) {
    std::array<int, N> keys{};
    for (std::size_t i = 0; i < N; ++i) {
        keys[i] = first + static_cast<int>(i);
    }
    return keys;
}

constexpr auto kStitchKeys = keyRun<9>(CraftGlovesStitchStart);
constexpr auto kSpeedKeys = keyRun<6>(CraftGlovesSpeedStart);
constexpr auto kSinkKeys = keyRun<11>(CraftGlovesSinkStart);

}  // namespace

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
