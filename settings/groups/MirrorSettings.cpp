/*
 * Holds the pairs of colour codes that change places in a horizontal mirror and looks up a code's
 * partner among them. The names and defaults of the code keys are generated at compile time from
 * the key numbers and a short list of pairs, then joined to three option rows to form one settings
 * group. The lookup reads that group through the public accessor, so it works on the stored pairs
 * and not on the default list.
 */
#include "settings/groups/MirrorSettings.h"

#include "settings/store/SettingsStore.h"

#include <array>
#include <cstddef>
#include <iterator>

namespace prefsmith {
namespace {

constexpr int kEnabled = 0;
constexpr int kPairCount = 100;
constexpr int kFirstCodeKey = 100;
// Has to equal kFirstCodeKey + kPairCount: the names are made in one run from 100 to 299, and more
// pairs would run into the second codes.
constexpr int kSecondCodeKey = 200;
constexpr int kCodeKeyCount = 2 * kPairCount;
constexpr int kDigitCount = 3;

// The value names of the code keys 100 to 299: their numbers in decimal digits.
struct CodeKeyNames {
    char16_t digits[kCodeKeyCount][kDigitCount];
};

constexpr CodeKeyNames makeCodeKeyNames() {
    CodeKeyNames names{};
    for (int i = 0; i < kCodeKeyCount; ++i) {
        int number = kFirstCodeKey + i;
        // Fills from the last digit back: 105 gives '5', then '0', then '1'. Three places are
        // enough while the keys stay below 1000.
        for (int digit = kDigitCount - 1; digit >= 0; --digit) {
            names.digits[i][digit] = static_cast<char16_t>(u'0' + number % 10);
            number /= 10;
        }
    }
    return names;
}

// Needs static storage, since the QStringViews made from it below point into it and copy nothing.
constexpr CodeKeyNames kCodeKeyNames = makeCodeKeyNames();

constexpr KeyName kOptionNames[] = {{kEnabled, u"Enabled"}, {1, u"Paste"}, {2, u"Point"}};
constexpr IntDefault kOptionDefaults[] = {{kEnabled, 1}, {1, 0}, {2, 0}};

constexpr auto kHoriMirrorNames = [] {
    std::array<KeyName, std::size(kOptionNames) + kCodeKeyCount> names{};
    std::size_t next = 0;
    for (const KeyName& option : kOptionNames) {
        names[next++] = option;
    }
    for (int i = 0; i < kCodeKeyCount; ++i) {
        names[next++] = {kFirstCodeKey + i, QStringView(kCodeKeyNames.digits[i], kDigitCount)};
    }
    return names;
}();

struct ColourPair {
    int first;
    int second;
};

// Pairs 0 to 41 in order; the later pairs default to (0, 0), the fallback.
constexpr ColourPair kDefaultPairs[] = {
    {21, 31},   {22, 32},   {23, 33},   {24, 34},   {25, 35},   {26, 36},   {27, 37},
    {41, 51},   {42, 52},   {43, 53},   {44, 54},   {45, 55},   {46, 56},   {47, 57},
    {61, 71},   {62, 72},   {63, 73},   {64, 74},   {65, 75},   {66, 76},   {67, 77},
    {81, 91},   {82, 92},   {83, 93},   {84, 94},   {85, 95},   {86, 96},   {87, 97},
    {88, 101},  {89, 102},  {98, 103},  {99, 104},  {105, 109}, {106, 113}, {107, 114},
    {108, 115}, {116, 117}, {118, 119}, {191, 195}, {192, 196}, {193, 197}, {194, 198}};

constexpr auto kHoriMirrorDefaults = [] {
    std::array<IntDefault, std::size(kOptionDefaults) + 2 * std::size(kDefaultPairs)> defaults{};
    std::size_t next = 0;
    for (const IntDefault& option : kOptionDefaults) {
        defaults[next++] = option;
    }
    int pair = 0;
    for (const ColourPair& codes : kDefaultPairs) {
        // Pair 0 puts 21 under key 100 and 31 under key 200, pair 1 fills 101 and 201, so the rows
        // are not in key order.
        defaults[next++] = {kFirstCodeKey + pair, codes.first};
        defaults[next++] = {kSecondCodeKey + pair, codes.second};
        ++pair;
    }
    return defaults;
}();

}  // namespace

constexpr SettingsGroup horiMirrorGroup{u"HoriMirror", u"HoriMirror", kHoriMirrorNames,
                                        kHoriMirrorDefaults};

}  // namespace prefsmith

int GetHoriMirrorParameters(int key) {
    return prefsmith::readInt(prefsmith::horiMirrorGroup, key);
}
void SetHoriMirrorParameters(int key, int value) {
    prefsmith::writeInt(prefsmith::horiMirrorGroup, key, value);
}

int GetHoriMirrorColor(int colour) {
    if (GetHoriMirrorParameters(prefsmith::kEnabled) == 0) {
        return colour;
    }
    // With the defaults 22 gives 32 and 32 gives 22. A code held by two pairs breaks this
    // symmetry: with pair 42 set to (50, 31), 50 gives 31, but 31 still gives 21 from pair 0.
    for (int pair = 0; pair < prefsmith::kPairCount; ++pair) {
        const int first = GetHoriMirrorParameters(prefsmith::kFirstCodeKey + pair);
        const int second = GetHoriMirrorParameters(prefsmith::kSecondCodeKey + pair);
        if (colour == first) {
            return second;
        }
        if (colour == second) {
            return first;
        }
    }
    return colour;
}
