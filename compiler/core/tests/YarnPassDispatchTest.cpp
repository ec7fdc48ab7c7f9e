/*
 * Checks how a pass, given as one colour per needle, becomes a PAT line of action codes and then a
 * filled knit page. The tests set up a YarnPassEngine, call a dispatcher of its Coloring() object
 * and read back the newest PAT line, the select words, the yarn mask or the yarn sides. Yarn 3 has
 * to be parked before a pass runs, because the page takes a yarn from the side where it stands. A
 * pass changes pages, lines and sides, so the table tests build a fresh engine for each case.
 */
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compiletest::Back;
using compiletest::Bit;
using compiletest::CompileFailure;
using compiletest::Failed;
using compiletest::Front;
using compiletest::FrontKnit;

using compiletest::KnitRow;
using compiletest::KnitUserRow;
using compiletest::KnitWidth;

using compiletest::NoStitch;
constexpr std::uint8_t PlainMove = 20;  // front knit, not a primary stitch colour

class YarnPassEngine : public compiletest::KnitRowCore {
public:
    YarnPassEngine() : KnitRowCore(KnitWidth, 2) {
        StartAt(KnitRow);
        // Odd pages start from side 1, so the first page can take yarn 3 without waiting for
        // another page.
        Park(3, 1);
    }

    // The last PAT line as text, '.' for no code.
    std::string LastLine() const {
        return compiletest::PlanText(core->Pages().PatLines().back(), KnitWidth);
    }
};

TEST(YarnPassDispatch, ColoursAreNumberedPrimaryFirst) {
    // Codes 1, 2, 3 and f belong to fixed colours, so free numbering starts at 4. In the last case
    // colour 8 is primary and takes 4 although it stands fourth; 20 and 19 follow with 5 and 6 in
    // the order they first appear, which turns 20, 1, 19, 8, 20 into 51645.
    const struct {
        const char* name;
        std::vector<std::uint8_t> colours;
        const char* line;
    } cases[] = {
        {"fixed codes", {1, 2, 3, 16, 0, NoStitch}, "123f........"},
        {"seven free codes, then shared by back stitch",
         {8, 9, 10, 17, 18, 19, 20, 40, 61, 40},
         "456789aede.."},
        {"a colour that is no primary one comes after them", {PlainMove, 1, 1, 4}, "5114........"},
        {"the others keep their order around the primary ones",
         {PlainMove, 1, 19, 8, PlainMove},
         "51645......."},
    };
    for (const auto& c : cases) {
        YarnPassEngine engine;
        std::vector<std::uint8_t> pass = c.colours;
        pass.resize(KnitWidth, 0);
        ASSERT_TRUE(engine.core->Coloring().GenerateIntarsiaPass(3, 0, pass, 0)) << c.name;
        EXPECT_EQ(engine.LastLine(), c.line) << c.name;
    }
}

// An area away from the edges: the codes up to its last needle are placed.
TEST(YarnPassDispatch, EveryCodeOfAnAreaIsPlaced) {
    // The second case shows that codes 1 to 3 stay reserved even when their colours are missing:
    // PlainMove alone still gets 4.
    const struct {
        std::vector<std::uint8_t> colours;
        const char* line;
        std::uint16_t select;
    } cases[] = {
        {{0, 0, FrontKnit, NoStitch, PlainMove}, "..1.4.......", Bit(1) | Bit(4)},
        {{0, 0, 0, 0, PlainMove}, "....4.......", Bit(4)},
    };
    for (const auto& c : cases) {
        YarnPassEngine engine;
        std::vector<std::uint8_t> pass = c.colours;
        pass.resize(KnitWidth, 0);
        ASSERT_TRUE(engine.core->Coloring().GenerateIntarsiaPass(3, 0, pass, 0)) << c.line;
        EXPECT_EQ(engine.LastLine(), c.line);
        EXPECT_EQ(engine.Page().GetSelectWord(1, Front, 1), c.select) << c.line;
        EXPECT_EQ(engine.Page().GetYarnMask(1), 0x4u) << c.line;
    }
}

TEST(YarnPassDispatch, ColoursThatActDifferentlyShareNoCode) {
    YarnPassEngine engine;
    // Colours 40 and 41 both have a back stitch, so both would take code 14,
    // but only 41 moves its loop.
    EXPECT_EQ(CompileFailure([&] {
                  // The first seven colours use up codes 4 to 10, which forces 40 and 41 onto the
                  // shared back stitch code.
                  engine.core->Coloring().GenerateYarnPlanPass(
                      engine.Pass({8, 9, 10, 17, 18, 19, 20, 40, 41}), {},
                      std::vector<std::uint8_t>{3});
              }),
              (Failed{49, {KnitUserRow}}));
}

TEST(YarnPassDispatch, EachDispatcherHandsItsPlanToItsGenerator) {
    YarnPassEngine intarsia;
    ASSERT_TRUE(intarsia.core->Coloring().GenerateIntarsiaPass(3, 3, intarsia.Pass({1, 1}), 1));
    EXPECT_EQ(intarsia.Page().GetYarnMask(1), 0x4u) << "a partner equal to the yarn is none";
    // PAT lines are numbered from one, so the newest line's number equals the size of the list.
    EXPECT_EQ(intarsia.Page().GetPatLine(1, Back), intarsia.core->Pages().PatLines().size());

    YarnPassEngine empty;
    ASSERT_TRUE(empty.core->Coloring().GenerateVNeckPass(empty.Pass({NoStitch}), {}, 3, 0));
    EXPECT_EQ(empty.LastLine(), "............") << "an empty plan is still appended";
    EXPECT_EQ(empty.Page().GetPatLine(1, Back), 1);
    // No stitch was made, so the yarn has not crossed.
    EXPECT_EQ(empty.SideOf(3), 1);
}

}  // namespace
