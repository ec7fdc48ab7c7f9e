#pragma once

#include <QStringView>

#include <cstdint>
#include <span>

namespace velmar {

// One knitting action that an action colour static can show. Names are base
// texts, translated when shown; an empty name shows no caption.
struct ActionEntry {
    std::uint8_t code;  // the value the owner stores
    // The combined table's two names: `name` (name H) for the second action
    // set and `nameA` for the first. Tables of one set have `name` alone.
    QStringView name;
    QStringView nameA;
    std::uint32_t colour;  // background, a Windows colour value (0x00BBGGRR)
    QStringView choice;    // the entry's radio button in the choice dialog
    bool marked;           // a transfer of either set, or the pick
};

// The action tables by kind: 1 and 2 the two action sets of six entries,
// any other kind the thirteen combined actions.
inline constexpr int kCombinedActions = 0;
inline constexpr int kFirstActionSet = 1;
inline constexpr int kSecondActionSet = 2;
std::span<const ActionEntry> actionTable(int kind);

}  // namespace velmar
