/*
 * Moves the shadow parameters between the settings and the struct by counting through the keys,
 * with Field as the one place that maps a key to its member. Load and Store both go through it, so
 * they cannot disagree about the order.
 */
#include "drawing/dialogs/ShadowOptions.h"

#include "settings/groups/DrawingToolSettings.h"

#include <algorithm>

namespace sketchkit {
namespace {

constexpr int kFirstRowKey = 5;
constexpr int kRowKeys = 5;

}  // namespace

ShadowOptions ShadowOptions::Load() {
    ShadowOptions options;
    for (int key = 0; key < kKeys; ++key) {
        options.Field(key) = GetShadowParameters(key);
    }
    return options;
}

void ShadowOptions::Store() const {
    for (int key = 0; key < kKeys; ++key) {
        SetShadowParameters(key, Field(key));
    }
}

int& ShadowOptions::Field(int key) {
    switch (key) {
        case 0:
            return m_nNeedles;
        case 1:
            return m_nInterval;
        case 2:
            return m_nType;
        case 3:
            return m_nIntervalRow;
        case 4:
            return m_bSelection;
        default:
            break;
    }
    // Key 17 gives (17 - 5) / 5 = 2 and (17 - 5) % 5 = 2, the shadow colour of the third row. A
    // key outside the range, such as 30, gives row 5, and at() throws.
    ShadowRow& row = m_rows.at(static_cast<std::size_t>((key - kFirstRowKey) / kRowKeys));
    switch ((key - kFirstRowKey) % kRowKeys) {
        case 0:
            return row.bShadow;
        case 1:
            return row.nBaseColor;
        case 2:
            return row.nShadowColor;
        case 3:
            return row.bOverride;
        default:
            return row.nOverrideColor;
    }
}

bool ShadowOptions::AnyShadow() const {
    return std::any_of(m_rows.begin(), m_rows.end(),
                       [](const ShadowRow& row) { return row.bShadow != 0; });
}

int ShadowOptions::NeedlesOf(const QString& text) {
    // toInt gives 0 for text it cannot read, so that case falls under the same limit as a typed 0.
    const int needles = text.trimmed().toInt();
    return needles < 2 ? 1 : needles;
}

int ShadowOptions::IntervalOf(const QString& text) {
    return std::max(text.trimmed().toInt(), 0);
}

}  // namespace sketchkit
