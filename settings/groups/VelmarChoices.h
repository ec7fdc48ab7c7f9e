#pragma once

#include <QStringView>

#include <array>

namespace prefsmith {

// The values of Velmar's list-valued keys, one enumeration per key for every
// page and dialog that edits it: a list shows the items in value order, so a
// stored value means the same wherever it is chosen and wherever it is read.

// Key 27 JacquardTuckMode: the tie-in stitch the compiler places in long
// floats, by the compile program's TUCKMODE number.
enum class JacquardTuckMode : int {
    FrontTuck = 0,
    BackTuck = 1,
    FrontTuckFall = 2,
    BackTuckFall = 3,
    FrontKnit = 4,
    BackKnit = 5,
    FrontKnitFall = 6,
    BackKnitFall = 7,
};

inline constexpr std::array<QStringView, 8> kJacquardTuckModeItems{
    u"Front Tuck", u"Back Tuck", u"Front Tuck + Fall", u"Back Tuck + Fall",
    u"Front Knit", u"Back Knit", u"Front Knit + Fall", u"Back Knit + Fall"};

// Key 33 JacquardBackMode: the back stitches of a pass step that would knit nothing.
enum class JacquardBackMode : int {
    Ignore = 0,
    AllSelected = 1,
    OneByOneA = 2,
    OneByOneB = 3,
};

inline constexpr std::array<QStringView, 4> kJacquardBackModeItems{u"Ignore", u"All Selected",
                                                                   u"1x1-A", u"1x1-B"};

// Key 58 191_198: how the fixed-package colours 191 to 198 knit.
enum class FixedPackageKnit : int {
    FrontKnit = 0,
    AllKnit = 1,
    BackKnit = 2,
    FrontKnitConnected = 3,
    AllKnitConnected = 4,
    BackKnitConnected = 5,
    NoKnit = 6,
};

inline constexpr std::array<QStringView, 7> kFixedPackageKnitItems{u"Front Knit",
                                                                   u"All Knit",
                                                                   u"Back Knit",
                                                                   u"Front Knit(auto connect)",
                                                                   u"All Knit(auto connect)",
                                                                   u"Back Knit(auto connect)",
                                                                   u"No Knit(Empty Needle)"};

}  // namespace prefsmith
