/*
 * Checks that a memo of first needles answers as a fresh scan of the packed line does. The asks
 * run in order through a single memo, so an answer may depend on what earlier asks left in it, and
 * reordering the table changes what is tested. The expected list is scanned from the table's own
 * copy of the line, the actual one from a shared buffer overwritten before each ask.
 */
#include "cntcompiler/engine/FirstNeedleMemo.h"

#include "cntformat/PatFile.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace pellok {
namespace {

// One memo asked in turn, as a compile asks it, always from the same
// buffer: every answer is the scan's, whether the line was kept, changed
// in place since, read over another width or pushed out by newer lines.
TEST(FirstNeedleMemoTest, AnswersAsTheScanWhateverItKeeps) {
    using Codes = std::vector<std::uint8_t>;
    // Keeps the list's own order, so the comparison also fails when the right codes come in
    // another order.
    const auto listed = [](const PatLineList::FirstNeedleList& list) {
        std::vector<std::pair<int, int>> found;  // code, needle
        for (const auto [code, needle] : list) {
            found.emplace_back(code, needle);
        }
        return found;
    };
    const auto line = [](const Codes& codes) { return cntfile::EncodePatLine(codes); };
    struct Ask {
        std::string name;
        Codes line;
        int width = 0;
    };
    const Codes jersey = line({3, 3, 3, 3, 3, 3, 3, 3});
    // Differs from jersey at needle 7 alone: over width 7 both hold just code 3, while over width
    // 8 this one adds code 9, first at needle 7.
    const Codes late = line({3, 3, 3, 3, 3, 3, 3, 9});
    const Codes odd = line({0, 0, 0, 0, 0, 0, 0, 4});
    const std::vector<Ask> asks{
        {.name = "first line", .line = jersey, .width = 8},
        {.name = "the same line again", .line = jersey, .width = 8},
        {.name = "changed in place in its last needle", .line = late, .width = 8},
        {.name = "back as it was", .line = jersey, .width = 8},
        {.name = "the same bytes over fewer needles", .line = late, .width = 7},
        {.name = "a code in the needle the width leaves out", .line = odd, .width = 7},
        {.name = "that needle counted", .line = odd, .width = 8},
        {.name = "the first line, pushed out by then", .line = jersey, .width = 8},
        {.name = "more lines than it keeps 1", .line = line({1, 2}), .width = 2},
        {.name = "more lines than it keeps 2", .line = line({2, 1}), .width = 2},
        {.name = "more lines than it keeps 3", .line = line({5, 0}), .width = 2},
        {.name = "more lines than it keeps 4", .line = line({0, 6}), .width = 2},
        {.name = "more lines than it keeps 5", .line = line({7, 7}), .width = 2},
        {.name = "the first of them again", .line = line({1, 2}), .width = 2},
        {.name = "no needles", .line = late, .width = 0},
    };
    FirstNeedleMemo memo;
    Codes buffer;
    for (const Ask& ask : asks) {
        SCOPED_TRACE(ask.name);
        // Assigning can reuse the vector's storage, so new bytes may stand at an old address; a
        // memo that went by address would answer for the earlier line.
        buffer = ask.line;
        EXPECT_EQ(listed(memo.Of(buffer, ask.width)),
                  listed(PatLineList::FirstNeedles(ask.line, ask.width)));
    }
}

}  // namespace
}  // namespace pellok
