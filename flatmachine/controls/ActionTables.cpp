/*
 * Holds the fixed tables of knitting actions and hands out one of them by kind. Users work with
 * positions in the table as well as with codes, so row order is part of the behaviour: a click
 * steps to the following row, and row 0 is shown at first and for an unknown code. A code has
 * meaning only within its table: 2 is Transfer in the first set and Knit2 in the second. In the
 * combined table position and code differ, as code 13 sits at position 2.
 */
#include "flatmachine/controls/ActionTables.h"

#include "settings/controls/ColorRef.h"

namespace velmar {
namespace {

using prefsmith::colorRef;

// code, name H, name A, colour, radio button, marked
constexpr ActionEntry kCombined[] = {
    {0, u"", u"", colorRef(240, 240, 120), u"Miss,Miss", false},
    {8, u"", u"Knit", colorRef(120, 240, 240), u"Knit,Miss", false},
    {13, u"Tuck", u"Knit", colorRef(120, 120, 240), u"Knit,Tuck", false},
    {1, u"", u"Transfer", colorRef(240, 120, 120), u"Transfer,Miss", true},
    {7, u"Transfer2", u"Knit", colorRef(240, 120, 240), u"Knit,Transfer2", true},
    {10, u"Tuck", u"", colorRef(120, 240, 0), u"Miss,Tuck", false},
    {11, u"Tuck2", u"", colorRef(120, 240, 120), u"Miss,Tuck2", false},
    {14, u"Tuck2", u"Knit", colorRef(0, 120, 240), u"Knit,Tuck2", false},
    {12, u"Knit2", u"", colorRef(240, 0, 120), u"Miss,Knit2", false},
    {15, u"Knit2", u"Knit", colorRef(120, 120, 120), u"Knit,Knit2", false},
    {17, u"Dummy Needle", u"", colorRef(240, 240, 240), u"Miss,Dummy", false},
    {18, u"Dummy Needle", u"Knit", colorRef(0, 240, 120), u"Knit,Dummy", false},
    {9, u"", u"High Knit", colorRef(240, 0, 120), u"High Knit,Miss", false},
};

// code, name, -, colour, radio button, marked
constexpr ActionEntry kFirstSetActions[] = {
    {0, u"", u"", colorRef(240, 240, 120), u"Miss", false},
    {1, u"Knit", u"", colorRef(120, 240, 240), u"Knit", false},
    {2, u"Transfer", u"", colorRef(120, 120, 240), u"Transfer", true},
    {3, u"Pick", u"", colorRef(240, 120, 120), u"Pick", true},
    {4, u"Fall", u"", colorRef(120, 240, 120), u"Fall", false},
    {5, u"High Knit", u"", colorRef(240, 120, 240), u"High Knit", false},
};

// In both tables of one set the codes equal the positions, 0 to 5.
constexpr ActionEntry kSecondSetActions[] = {
    {0, u"", u"", colorRef(240, 240, 120), u"Miss", false},
    {1, u"Tuck", u"", colorRef(240, 120, 240), u"Tuck", false},
    {2, u"Knit2", u"", colorRef(120, 240, 0), u"Knit2", false},
    {3, u"Tuck2", u"", colorRef(120, 240, 120), u"Tuck2", false},
    {4, u"Transfer2", u"", colorRef(0, 120, 240), u"Transfer2", true},
    {5, u"Dummy Needle", u"", colorRef(120, 0, 240), u"Dummy Needle", false},
};

}  // namespace

// The span points at constant data that lives as long as the program, so it may be kept. The
// combined table has no case of its own and is also what a negative or unknown kind gets.
std::span<const ActionEntry> actionTable(int kind) {
    switch (kind) {
        case kFirstActionSet:
            return kFirstSetActions;
        case kSecondActionSet:
            return kSecondSetActions;
        default:
            return kCombined;
    }
}

}  // namespace velmar
