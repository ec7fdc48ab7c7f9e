#pragma once

#include <QStringView>

#include <array>

// The values of Velmar's list-valued keys, one enumeration per key for every
// page and dialog that edits it: a list shows the items in value order, so a
// stored value means the same wherever it is chosen and wherever it is read.

// Key 27 JacquardTuckMode: the tie-in stitch the compiler places in long floats.
enum class JacquardTuckMode : int {
    FrontTuck = 0,
    BackTuck = 1,
    FrontKnit = 2,
    BackKnit = 3,
    FrontBackTuck = 4,
    FrontBackKnit = 5,
};

inline constexpr std::array<QStringView, 6> kJacquardTuckModeItems{
    u"Front Tuck", u"Back Tuck",       u"Front Knit",
    u"Back Knit",  u"Front/Back Tuck", u"Front/Back Knit"};

// Key 33 JacquardBackMode: the back stitches of a pass step that would knit nothing.
enum class JacquardBackMode : int {
    Ignore = 0,
    AllSelected = 1,
    OneByOneA = 2,
    OneByOneB = 3,
};

inline constexpr std::array<QStringView, 4> kJacquardBackModeItems{u"Ignore", u"All Selected",
                                                                   u"1x1-A", u"1x1-B"};
