#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <array>

namespace sketchkit {

// One base colour of a shadow: whether it has one, the shadow's colour, and
// the colour that may override it.
struct ShadowRow {
    int bShadow = 0;
    int nBaseColor = 0;
    int nShadowColor = 0;
    int bOverride = 0;
    int nOverrideColor = 0;
};

// The shadow tool's parameters as the settings group Shadow keeps them:
// keys 0 to 4 the fields below, then five keys for each row in turn.
struct VEK_EXPORT ShadowOptions {
    static constexpr int kRows = 5;
    static constexpr int kKeys = 5 + 5 * kRows;

    int m_nNeedles = 1;
    int m_nInterval = 0;
    int m_nType = 0;
    int m_nIntervalRow = 0;
    int m_bSelection = 0;
    std::array<ShadowRow, kRows> m_rows{};

    // Needles 1, everything else 0.
    static ShadowOptions Cleared() { return {}; }
    static ShadowOptions Load();
    void Store() const;

    // The field of `key` (0 to kKeys - 1).
    int& Field(int key);
    int Field(int key) const { return const_cast<ShadowOptions&>(*this).Field(key); }
    // Whether some row has a shadow: without one there is nothing to draw.
    bool AnyShadow() const;

    // The typed needles: fewer than 2 (or no number) is 1.
    static int NeedlesOf(const QString& text);
    // The typed interval: 0 or less (or no number) is 0.
    static int IntervalOf(const QString& text);
};

}  // namespace sketchkit
