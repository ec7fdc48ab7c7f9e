/*
 * Checks which mixtures of actions in one knitting row are reported as faults. Each table entry is
 * fed to a RowActions object, its cells first and its connections after them, and the fault texts
 * that come back are compared as one list, so their order counts as much as their wording. The
 * bothWays flag goes to Faults alone, which is why the same cells can appear twice with different
 * outcomes.
 */
#include "flatmachine/compile/RowActions.h"

#include "flatmachine/VelmarType.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using velmar::CVelmarType;
using velmar::RowActions;

// The default values let an entry name just the members it needs. An entry that leaves out its
// faults expects the row to be accepted.
struct RowActionsCase {
    const char* name;
    std::vector<int> colours = {};  // the row's cells from the left
    std::vector<std::pair<int, int>> connections = {};
    bool bothWays = false;
    QStringList faults = {};
};

const QString kKnitAndTuck = u"can't use knit and tuck at the same time"_qs;
const QString kTransfers = u"can't use different transfer at the same time"_qs;
const QString kConnects = u"can't use different connect at the same time"_qs;

// Colours: 1 front, 2 back, 4 front tuck, 5 back tuck, 11 front with the
// second function, 41 a back stitch with a transfer by bed, 110 transfer B,
// 111 and 112 front and back halves, 200 undefined.
TEST(RowActions, FaultsOfOneRow) {
    // Cell order matters: 41, 110, 1 passes while 1, 41, 110 is a transfer fault, so the cells of
    // an entry must not be sorted.
    const RowActionsCase cases[] = {
        {.name = "front knit and back tuck", .colours = {1, 5}},
        {.name = "front knit and front tuck", .colours = {4, 1}, .faults = {kKnitAndTuck}},
        {.name = "back knit and back tuck", .colours = {2, 5}, .faults = {kKnitAndTuck}},
        {.name = "bed transfer before a front stitch", .colours = {41, 110, 1}},
        {.name = "bed transfer after a front stitch",
         .colours = {1, 41, 110},
         .faults = {kTransfers}},
        {.name = "both transfers both ways", .colours = {1, 41, 110}, .bothWays = true},
        {.name = "front to back", .connections = {{1, 2}, {3, 2}, {2, 2}}},
        {.name = "both connections", .connections = {{1, 2}, {2, 1}}, .faults = {kConnects}},
        {.name = "both connections from one needle",
         .connections = {{3, 1}, {3, 2}},
         .faults = {kConnects}},
        {.name = "both connections both ways", .connections = {{1, 2}, {2, 1}}, .bothWays = true},
        {.name = "two halves",
         .colours = {111, 112},
         .faults = {u"can't use different half at the same time"_qs}},
        {.name = "every fault in its order",
         .colours = {1, 4, 11, 200, 111, 112, 41, 110},
         .connections = {{1, 2}, {2, 1}},
         .faults = {kKnitAndTuck, kTransfers, kConnects, u"can't use 2nd function"_qs,
                    u"can't use different half at the same time"_qs,
                    u"can't use undefined color"_qs}},
    };
    for (const RowActionsCase& c : cases) {
        // A new object for each entry, since the cells and connections added to it pile up until
        // Faults is asked.
        RowActions actions;
        for (const int colour : c.colours) {
            actions.AddCell(CVelmarType::GetActionType(static_cast<std::uint8_t>(colour)));
        }
        for (const auto& [colour, next] : c.connections) {
            actions.AddConnection(static_cast<std::uint8_t>(colour),
                                  static_cast<std::uint8_t>(next));
        }
        EXPECT_EQ(actions.Faults(c.bothWays), c.faults) << c.name;
    }
}

}  // namespace
