/*
 * Checks the horizontal mirror settings: a few options and 100 pairs of colour codes that
 * GetHoriMirrorColor swaps in both directions. One test builds the full key table and passes it to
 * expectKeyTable; the others set single keys and look at the resulting swaps.
 */
#include "settings/groups/MirrorSettings.h"

#include "settings/store/SettingsStore.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <iterator>
#include <utility>

namespace {

// Pairs 0 to 41 as installed systems ship them; pairs 42 to 99 are empty.
constexpr std::pair<int, int> kShippedPairs[] = {
    {21, 31},   {22, 32},   {23, 33},   {24, 34},   {25, 35},   {26, 36},   {27, 37},
    {41, 51},   {42, 52},   {43, 53},   {44, 54},   {45, 55},   {46, 56},   {47, 57},
    {61, 71},   {62, 72},   {63, 73},   {64, 74},   {65, 75},   {66, 76},   {67, 77},
    {81, 91},   {82, 92},   {83, 93},   {84, 94},   {85, 95},   {86, 96},   {87, 97},
    {88, 101},  {89, 102},  {98, 103},  {99, 104},  {105, 109}, {106, 113}, {107, 114},
    {108, 115}, {116, 117}, {118, 119}, {191, 195}, {192, 196}, {193, 197}, {194, 198}};

// Between the options and the codes, and past the codes.
constexpr int kUnnamedMirrorKeys[] = {3, 99, 300};

constexpr IntRow kOptionRows[] = {{0, u"Enabled", 1}, {1, u"Paste", 0}, {2, u"Point", 0}};

// Pair n keeps its first code under key 100 + n and its second under 200 + n, and the value name
// is the key in digits. Pair 28, {88, 101}, becomes key 128 with 88 and key 228 with 101.
void addMirrorRows(MadeRows& rows) {
    rows.add(kOptionRows);
    for (int pair = 0; pair < 100; ++pair) {
        const bool shipped = pair < static_cast<int>(std::size(kShippedPairs));
        const auto codes = shipped ? kShippedPairs[pair] : std::pair{0, 0};
        rows.add(100 + pair, QString::number(100 + pair), codes.first);
        rows.add(200 + pair, QString::number(200 + pair), codes.second);
    }
}

const QString kHoriMirrorKey = u"Software\\Morvalt VEK\\Settings\\HoriMirror"_qs;

using MirrorSettingsTest = StartedStore;

TEST_F(MirrorSettingsTest, EveryKeyReadsItsDefaultAndIsStoredUnderItsName) {
    MadeRows rows;
    addMirrorRows(rows);
    expectKeyTable({u"HoriMirror", prefsmith::horiMirrorGroup, rows.rows(), GetHoriMirrorParameters,
                    SetHoriMirrorParameters, kUnnamedMirrorKeys});
}

TEST_F(MirrorSettingsTest, ShippedPairsSwapBothWaysAndOtherCodesStay) {
    const struct {
        int colour;
        int partner;
    } cases[] = {{21, 31},   {31, 21},   {101, 88}, {88, 101},
                 {198, 194}, {200, 200}, {0, 0},    {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetHoriMirrorColor(c.colour), c.partner) << c.colour;
    }
    // The lookups worked from defaults and wrote none of them.
    EXPECT_FALSE(registry().keyExists(kHoriMirrorKey));
}

TEST_F(MirrorSettingsTest, TheLowestPairHoldingACodeWins) {
    // Fills the empty pair 50 with {31, 60}. Code 31 is already in pair 0, {21, 31}, which comes
    // first and gives 21; 60 is in pair 50 alone and gives 31.
    SetHoriMirrorParameters(150, 31);
    SetHoriMirrorParameters(250, 60);
    EXPECT_EQ(GetHoriMirrorColor(31), 21);
    EXPECT_EQ(GetHoriMirrorColor(60), 31);
}

TEST_F(MirrorSettingsTest, SwitchedOffPairsLeaveEveryCodeAlone) {
    SetHoriMirrorParameters(0, 0);
    for (const int colour : {21, 31, 101, 200}) {
        EXPECT_EQ(GetHoriMirrorColor(colour), colour) << colour;
    }
    // Any value but 0 tried here switches the pairs on, not just the default 1.
    SetHoriMirrorParameters(0, 2);
    EXPECT_EQ(GetHoriMirrorColor(21), 31);
}

}  // namespace
