/*
 * Tests how colour rows count their colours, load a yarn page and build the sequence of system,
 * colour, yarn and partner that a row walks through. The first tests fill raw pattern parts
 * through ColorRowEngine and call the core's Colors() directly, so page entries, intarsia colours
 * and weave mode have to be in place before the load or reset that reads them. The last tests
 * compile a whole three-row jacquard through DriverPattern and read back the emitted lines and
 * pages. Bad input is expected to end in an error code with its arguments, or in a message box.
 */
#include "compiler/tests/DriverFixture.h"
#include "compiler/tests/KnitRowFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using compile::tagYarnArrayEntry;
using compiletest::CompileFailure;
using compiletest::Failed;

constexpr std::uint32_t ColorRowsWidth = 8;
using compiletest::KnitRow;
using compiletest::KnitUserRow;
constexpr std::uint8_t YarnPage = 2;

// Yarn colours: 1 to 8 are yarns 1 to 8, 11 is yarn 9.
class ColorRowEngine : public compiletest::KnitRowCore {
public:
    explicit ColorRowEngine(int systems) : KnitRowCore(ColorRowsWidth, systems) {
        // Room for a 128-byte head and 32 pages of 1024 bytes, so Entry can reach pages 1 to 32
        // with 256 entries of four bytes each.
        pattern.set.parts[compile::YsySlot].Alloc(128 + 32 * 1024);
        pattern.set.parts[compile::IntarsiaImageSlot].Create(ColorRowsWidth, Rows, 0);
        StartAt(KnitRow);
    }

    // Entry `entry` of yarn page `page` as stored: {colour, yarn colour,
    // second yarn colour}.
    void Entry(std::size_t entry, std::uint8_t colour, std::uint8_t yarnColour,
               std::uint8_t second = 0, std::uint8_t page = YarnPage) {
        // Pages count from 1: entry 3 of page 2 lies at 128 + 1024 + 12 = 1164. Page 0 must not be
        // passed, as the unsigned subtraction would wrap. The fourth byte of an entry is left as
        // it was.
        std::uint8_t* bytes =
            pattern.set.parts[compile::YsySlot].data.get() + 128 + (page - 1U) * 1024 + entry * 4;
        bytes[0] = colour;
        bytes[1] = yarnColour;
        bytes[2] = second;
    }

    // The row's weave-mode byte, from function line 14 item 1.
    void WeaveMode(std::uint8_t mode) {
        // The byte has to be stored before the planner is asked to set the mode from it.
        Func(KnitRow, 14, 1, mode);
        core->Planner().SetRowWeaveMode();
    }

    // Writes only the needles listed. The rest of the row keeps its colours, so a second call
    // replaces an earlier row completely only if it lists at least as many needles.
    void IntarsiaRow(const std::vector<std::uint8_t>& colours) {
        for (std::uint32_t needle = 0; needle < colours.size(); ++needle) {
            pattern.set.parts[compile::IntarsiaImageSlot].SetAt(KnitRow, needle, colours[needle]);
        }
    }

    // The count marks the end of the sequence in use, not the size of the container, so only that
    // many entries are copied for comparison.
    std::vector<tagYarnArrayEntry> Sequence() const {
        const auto& sequence = core->Colors().YarnSequence();
        return {sequence.begin(), sequence.begin() + core->Colors().YarnSequenceCount()};
    }
};

TEST(ColorRows, TheColoursOfARow) {
    ColorRowEngine engine(2);
    // For these modes the count is the tens digit, 21 / 10 = 2 and 61 / 10 = 6, and no intarsia
    // row is needed for it.
    for (const std::uint8_t mode : {std::uint8_t{21}, std::uint8_t{31}, std::uint8_t{61}}) {
        EXPECT_EQ(engine.core->Colors().CountRowColors(mode, KnitRow), mode / 10);
    }
    // Mode 71 counts the distinct colours of the intarsia row instead: 3, 5 and 7 make three,
    // while the repeats and the 0 add nothing.
    engine.IntarsiaRow({3, 3, 5, 0, 7, 5});
    EXPECT_EQ(engine.core->Colors().CountRowColors(71, KnitRow), 3);
    // Neither a tens digit of 1 or 8 nor a units digit of 2 gives a colour count; each fails with
    // code 43 and the user's row number.
    for (const std::uint8_t mode : {std::uint8_t{11}, std::uint8_t{22}, std::uint8_t{81}}) {
        EXPECT_EQ(CompileFailure([&] { engine.core->Colors().CountRowColors(mode, KnitRow); }),
                  (Failed{43, {KnitUserRow}}))
            << int{mode};
    }
    // Overwrites the same six needles as before, so that colour 3 alone is left and the count of
    // one is refused.
    engine.IntarsiaRow({3, 3, 3, 3, 3, 3});
    EXPECT_EQ(CompileFailure([&] { engine.core->Colors().CountRowColors(71, KnitRow); }),
              (Failed{43, {KnitUserRow}}))
        << "one colour";
}

TEST(ColorRows, AYarnPageComesInTheMachinesSystemOrder) {
    const struct {
        int systems;
        std::vector<std::uint8_t> evenLine;  // first byte of each group
        std::vector<std::uint8_t> oddLine;
    } cases[] = {
        {1, {1, 0, 0, 0}, {5, 0, 0, 0}},
        {2, {2, 1, 0, 0}, {5, 6, 0, 0}},
        {3, {3, 2, 1, 0}, {5, 6, 7, 0}},
        {4, {4, 3, 2, 1}, {5, 6, 7, 8}},
    };
    // A line holds four groups. The first line comes back reversed over the machine's systems, the
    // second in stored order, and groups beyond the system count are zero: with two systems, 1 2 3
    // 4 becomes 2 1 0 0 and 5 6 7 8 becomes 5 6 0 0.
    for (const auto& c : cases) {
        ColorRowEngine engine(c.systems);
        for (std::uint8_t group = 0; group < 4; ++group) {
            engine.Entry(group, static_cast<std::uint8_t>(group + 1), 1);
            engine.Entry(4 + group, static_cast<std::uint8_t>(group + 5), 1);
        }
        const std::array<std::uint8_t, 1024> page = engine.core->Colors().LoadYarnPage(YarnPage);
        for (std::size_t group = 0; group < 4; ++group) {
            EXPECT_EQ(page[group * 4], c.evenLine[group]) << c.systems << " systems";
            // Four groups of four bytes make a line, so the second line starts at byte 16.
            EXPECT_EQ(page[16 + group * 4], c.oddLine[group]) << c.systems << " systems";
        }
    }
}

TEST(ColorRows, TheSequenceTakesSystemsYarnsAndPartners) {
    ColorRowEngine four(4);
    // Line 0 comes reversed: entry 3 stands first, on system 4.
    four.Entry(3, 1, 1);
    // Colour 9 with a real yarn stays in the sequence as an entry of its own, and it takes a
    // system like the others. Only colour 9 with yarn colour 9, as in entry 5, ends the colours
    // and opens the pairs.
    four.Entry(2, 9, 2);  // a separator entry
    four.Entry(1, 2, 3, 4);
    four.Entry(4, 3, 11);
    four.Entry(5, 9, 9);  // the pairs follow
    // Pairs yarn 1 with yarn colour 5. It adds no entry to the sequence but fills the secondYarn
    // of the entry that knits with yarn 1.
    four.Entry(6, 1, 5);
    // The two yarns of a pair have to stand on the same side; BadYarnPages shows code 24 for a
    // pair on two sides.
    four.Park(1, 1);
    four.Park(5, 1);
    EXPECT_FALSE(four.core->Colors().LoadYarnSequence(21, KnitRow, YarnPage));
    const std::vector<tagYarnArrayEntry> expected{
        {.system = 4, .colour = 1, .yarn = 1, .secondYarn = 5},
        {.system = 3, .colour = 9, .yarn = 2, .secondYarn = 0},
        {.system = 2, .colour = 2, .yarn = 3, .secondYarn = 4},
        {.system = 4, .colour = 3, .yarn = 9, .secondYarn = 0},
    };
    EXPECT_EQ(four.Sequence(), expected);

    ColorRowEngine two(2);
    two.Entry(0, 1, 1);
    two.Entry(1, 2, 2);
    // The third group lies beyond the two systems, so even a three-colour mode gets only two
    // entries from this page.
    two.Entry(2, 3, 3);
    ASSERT_FALSE(two.core->Colors().LoadYarnSequence(31, KnitRow, YarnPage));
    // Line 0 of two systems swaps groups 0 and 1; group 2 is cleared.
    ASSERT_EQ(two.Sequence().size(), 2u);
    EXPECT_EQ(two.Sequence()[0].colour, 2);
    EXPECT_EQ(two.Sequence()[0].system, 1);
    EXPECT_EQ(two.Sequence()[1].system, 2);

    ColorRowEngine fixed(2);
    fixed.Func(KnitRow, 15, 7, 2);
    fixed.Entry(0, 1, 1);
    fixed.Entry(1, 2, 2);
    ASSERT_FALSE(fixed.core->Colors().LoadYarnSequence(21, KnitRow, YarnPage));
    for (const tagYarnArrayEntry& entry : fixed.Sequence()) {
        EXPECT_EQ(entry.system, 1) << "a row with a fixed system";
    }
}

TEST(ColorRows, BadYarnPages) {
    const struct {
        const char* name;
        std::uint8_t colour;
        std::uint8_t yarnColour;
        bool pair;
        Failed failure;
    } cases[] = {
        {"a colour without yarn", 1, 0, false, {23, {KnitUserRow}}},
        {"a yarn without colour", 0, 1, false, {23, {KnitUserRow}}},
        {"no yarn colour", 1, 9, false, {17, {KnitUserRow, 9}}},
        {"a pair on two sides", 1, 2, true, {24, {KnitUserRow}}},
    };
    // With one system only the first group of each line survives, which is why the pair case uses
    // entries 0, 4 and 8: the colour, the 9/9 mark and the pair. The yarns are parked on different
    // sides so that pairing 1 with 2 fails.
    for (const auto& c : cases) {
        ColorRowEngine engine(1);
        engine.Park(1, 1);
        engine.Park(2, 2);
        if (c.pair) {
            engine.Entry(0, 1, 1);
            engine.Entry(4, 9, 9);
            engine.Entry(8, c.colour, c.yarnColour);
        } else {
            engine.Entry(0, c.colour, c.yarnColour);
        }
        EXPECT_EQ(
            CompileFailure([&] { engine.core->Colors().LoadYarnSequence(21, KnitRow, YarnPage); }),
            c.failure)
            << c.name;
    }
}

// Weave mode 71 keeps the colours of its intarsia row and restarts its
// sequence only when it changed; other rows walk on.
TEST(ColorRows, TheSequenceWalksOnAcrossRowsOfOneSetUp) {
    ColorRowEngine engine(1);
    engine.Entry(0, 1, 1);
    engine.Entry(4, 2, 2);
    engine.Entry(8, 3, 3);
    engine.IntarsiaRow({1, 2});
    engine.WeaveMode(71);
    engine.core->Colors().SetColorRowState(YarnPage, 71, 0);
    // Starts away from 0, so that the reset to 0 expected below can be told from an index that was
    // never touched.
    engine.core->Colors().YarnSequenceIndex() = 1;
    engine.core->Colors().ResetYarnSequence();
    EXPECT_EQ(engine.core->Colors().YarnSequenceCount(), 2u) << "colour 3 is not in the row";
    EXPECT_EQ(engine.core->Colors().YarnSequenceIndex(), 0) << "the sequence changed";
    EXPECT_EQ(engine.core->Colors().RepeatCount(), 0u);

    // The row and the page are unchanged, so this reset must keep the index and only count one
    // more repeat.
    engine.core->Colors().YarnSequenceIndex() = 1;
    engine.core->Colors().ResetYarnSequence();
    EXPECT_EQ(engine.core->Colors().YarnSequenceIndex(), 1) << "the same sequence again";
    EXPECT_EQ(engine.core->Colors().RepeatCount(), 1u) << "a second row of the set-up";

    engine.core->Colors().SetColorRowState(YarnPage, 71, 0);
    // The sequence has two entries, so index 5 points past its end and has to fall back to 0.
    engine.core->Colors().YarnSequenceIndex() = 5;
    engine.IntarsiaRow({1, 2});
    engine.core->Colors().ResetYarnSequence();
    EXPECT_EQ(engine.core->Colors().YarnSequenceIndex(), 0) << "an index past the sequence";

    // No entries are written, so the page yields no sequence and the reset fails with code 16.
    ColorRowEngine empty(1);
    empty.WeaveMode(21);
    empty.core->Colors().SetColorRowState(YarnPage, 21, 0);
    EXPECT_EQ(CompileFailure([&] { empty.core->Colors().ResetYarnSequence(); }),
              (Failed{16, {KnitUserRow}}));
}

}  // namespace

namespace {

using compiletest::DriverPattern;

// Wide enough for the PAT header.
constexpr std::uint32_t DriverWidth = 12;

// Row 1 of three is a two-colour jacquard of weave mode 21 from yarn page
// 1: colour 7 with yarn 2, colour 5 with yarn 1, alternating by needle,
// each backing the other's needles.
DriverPattern JacquardPattern() {
    DriverPattern pattern(DriverWidth, 3, 2);
    compile::tagDataBufferInfo& ysy = pattern.pattern.set.parts[compile::YsySlot];
    ysy.Alloc(128 + 32 * 1024);
    pattern.Park(1, 1);
    pattern.Park(2, 1);
    // Line 0 of two systems comes swapped: {7, yarn 2} on system 1.
    const std::uint8_t entries[] = {5, 1, 0, 0, 7, 2, 0, 0};
    std::copy(std::begin(entries), std::end(entries), ysy.data.get() + 128);
    compile::tagDataBufferInfo& intarsia = pattern.pattern.set.parts[compile::IntarsiaImageSlot];
    intarsia.Create(DriverWidth, 3, 0);
    pattern.pattern.set.parts[compile::JacquardImageSlot].Create(DriverWidth, 3, 0);
    // Even needles take colour 7 and odd ones colour 5, which gives the two mirrored lines the
    // test looks for.
    for (std::uint32_t needle = 0; needle < DriverWidth; ++needle) {
        intarsia.SetAt(1, needle, needle % 2 == 0 ? 7 : 5);
    }
    pattern.Func(1, 14, 1, 21);
    pattern.Func(1, 14, 2, 2);  // every other needle backed on the back bed
    pattern.Func(1, 14, 3, 1);
    return pattern;
}

TEST(ColorRows, AJacquardRowKnitsEachColourWithItsYarnAndSystem) {
    DriverPattern pattern = JacquardPattern();
    ASSERT_TRUE(pattern.Compile()) << vektest::boxTexts().back().toStdString();
    // Each colour's needles knit on the front in a pass of their own, over
    // the back knitting of every needle: one combined line a pass.
    const std::vector<std::string> lines = pattern.PatLines();
    // Each string covers the twelve needles: 3 on the needles of the pass's own colour and 2 on
    // the others, so the two passes differ by one needle.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "323232323232"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "232323232323"), lines.end());
    // The system that knitted each yarn of row 1; odd pages are emitted
    // with their systems in reverse order.
    std::array<int, 3> systemOfYarn{};
    const auto& pages = pattern.core->Pages().Emitted();
    for (std::size_t index = 0; index < pages.size(); ++index) {
        for (int system = 1; system <= 2; ++system) {
            // The masks 1 and 2 equal the numbers of the yarns they stand for, so they can index
            // the array directly. A page side with no yarn or with both is skipped.
            const std::uint32_t mask = pages[index].GetYarnMask(system);
            if (pages[index].GetSourceRow(system, true) == 1 && (mask == 1 || mask == 2)) {
                // Index 0 is page 1, an odd page, so system 1 there is read as 3 - 1 = 2; at odd
                // indexes the number stands.
                systemOfYarn[mask] = index % 2 == 0 ? 3 - system : system;
            }
        }
    }
    EXPECT_EQ(systemOfYarn[2], 1) << "yarn 2 knits on its entry's system";
    EXPECT_EQ(systemOfYarn[1], 2);
}

TEST(ColorRows, AJacquardRowWithoutAYarnPageStops) {
    DriverPattern pattern = JacquardPattern();
    // Sets the yarn page number to 0. The row is stored as 1 and reported as 2, since the message
    // counts rows from one.
    pattern.Func(1, 14, 3, 0);
    EXPECT_FALSE(pattern.Compile());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"2 row yarn err."_qs});
}

}  // namespace
