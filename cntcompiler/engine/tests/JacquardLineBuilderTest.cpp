#include "cntcompiler/engine/JacquardLineBuilder.h"

#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/StitchColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;

using test::BackKnit;
using test::Jersey;
constexpr std::uint8_t Absent = 9;  // a pass colour that no needle of the row holds

// Jacquard colours 1 and 2 on alternate needles, and in pairs.
const Bytes Alternate{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
const Bytes Pairs{1, 1, 2, 2, 1, 1, 2, 2, 1, 1, 2, 2};
// Three colours in turn.
const Bytes Thirds{1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3};

// Codes at the needles listed, 0 elsewhere.
Bytes CodesAt(std::initializer_list<int> needles, std::uint8_t code, std::size_t width = 12) {
    Bytes codes(width);
    for (const int needle : needles) {
        codes[static_cast<std::size_t>(needle)] = code;
    }
    return codes;
}

// The lines of one pass, as written to the PAT file.
struct PassLines {
    Bytes front;
    Bytes back;
    bool operator==(const PassLines&) const = default;
};

class JacquardLineBuilderTest : public test::EngineFixture {
protected:
    static constexpr int Carrier = 3;

    JacquardLineBuilderTest() {
        state.carrierSide[Carrier - 1] = 'L';
        for (std::uint8_t colour = 1; colour <= 3; ++colour) {
            colourOrder[colour] = static_cast<std::uint8_t>(colour - 1);
        }
    }

    // A row of `rowColour` needles whose jacquard colours are `jacquard`,
    // every jacquard needle of backing kind `kind`, in the pass of `colour`.
    void Prepare(const Bytes& jacquard, int kind, std::uint8_t colour,
                 std::uint8_t rowColour = Jersey) {
        width = static_cast<int>(jacquard.size());
        jacquardRow = jacquard;
        rowColours.assign(jacquard.size(), rowColour);
        backingKinds.assign(jacquard.size(), 0);
        passKnit.assign(jacquard.size(), 0);
        marks.assign(jacquard.size(), 0);
        for (std::size_t i = 0; i < jacquard.size(); ++i) {
            if (jacquard[i] != 0) {
                backingKinds[i] = static_cast<std::uint8_t>(kind);
            }
            if (jacquard[i] == colour) {
                passKnit[i] = rowColours[i];
            }
        }
        passColour = colour;
        const auto found = std::ranges::find(sequence, colour);
        slot = found != sequence.end() ? static_cast<int>(found - sequence.begin()) : 0;
    }

    JacquardPass Pass() {
        rowCopy.Load(rowColours, jacquardRow, width);
        return {.system = 1,
                .carriers = Carrier,
                .rowColours = rowColours,
                .userBacking = nullptr,
                .repeat = 0,
                .slot = slot,
                .colours = static_cast<int>(sequence.size()),
                .subKind = 0,
                .colour = passColour,
                .jacquardRow = jacquardRow,
                .backingKinds = backingKinds,
                .heldKinds = BackingKindSet::HeldBy(jacquardRow, backingKinds, width),
                .sequence = sequence,
                .passKnit = passKnit,
                .marks = marks,
                .width = width,
                .colourOrder = colourOrder,
                .rowCopy = &rowCopy};
    }

    // The two lines the pass wrote, nothing when it wrote none.
    std::optional<PassLines> Build(const JacquardPass& pass) {
        const int before = PatLinesWritten(width);
        EXPECT_EQ(engine.JacquardLines().BuildJacquardLines(pass), ArrangeResult::Placed);
        const int written = PatLinesWritten(width) - before;
        if (written == 0) {
            return std::nullopt;
        }
        EXPECT_EQ(written, 2);
        return PassLines{PatLine(before + 1, width), PatLine(before + 2, width)};
    }

    std::optional<PassLines> Build() { return Build(Pass()); }

    Bytes rowColours;
    Bytes jacquardRow;
    Bytes backingKinds;
    Bytes passKnit;
    Bytes marks;
    Bytes sequence{1, 2};
    std::array<std::uint8_t, 16> colourOrder{};
    int width = 0;
    int slot = 0;
    std::uint8_t passColour = 0;
    JacquardRowCopy rowCopy;
};

// With pass colour 1 on the even needles of `Alternate`: its face stitches.
const Bytes FaceOfAlternate = CodesAt({0, 2, 4, 6, 8, 10}, 1);
// With pass colour 1 on needles 0, 1, 4, 5, 8, 9 of `Pairs`.
const Bytes FaceOfPairs = CodesAt({0, 1, 4, 5, 8, 9}, 1);

// Rows that repeat the row before read the rows of one mark: a pass of
// such rows takes the lines its slot kept only where the row's repeat count
// and the marks change nothing, and builds them anew elsewhere.
TEST_F(JacquardLineBuilderTest, APassOfARepeatedRowBuildsWhatItWouldBuildAnew) {
    // Colour 1 at both ends: its pass floats over the ten needles between.
    const Bytes longFloat{1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    struct Case {
        std::string what;
        const Bytes& jacquard;
        int kind;
        int otherKind = 0;  // of the right half's jacquard needles, when not 0
        int subKind = 0;
        bool floatTucks = false;
        bool newBackground = false;
        bool followsRepeat = true;  // whether the pass changes with the repeat count
    };
    const Case cases[] = {
        {.what = "every needle backed", .jacquard = Alternate, .kind = 2, .followsRepeat = false},
        {.what = "mirrored", .jacquard = Alternate, .kind = 102, .followsRepeat = false},
        {.what = "every other unit", .jacquard = Thirds, .kind = 8, .followsRepeat = false},
        {.what = "every other unit counted by the repeat",
         .jacquard = Thirds,
         .kind = 8,
         .newBackground = true},
        {.what = "alternate needles by the repeat", .jacquard = Alternate, .kind = 3},
        {.what = "a kind that counts by the repeat beside one that does not",
         .jacquard = Alternate,
         .kind = 2,
         .otherKind = 3},
        {.what = "the colour's own place", .jacquard = Thirds, .kind = 5},
        {.what = "stripes", .jacquard = Pairs, .kind = 13},
        {.what = "sorted spread, marking", .jacquard = Thirds, .kind = 7},
        {.what = "float tucks", .jacquard = longFloat, .kind = 1, .subKind = 1, .floatTucks = true},
        // The same lines at every repeat, but the holes it fills are marked.
        {.what = "isolated holes",
         .jacquard = Alternate,
         .kind = 1,
         .subKind = 7,
         .followsRepeat = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sequence = {1, 2, 3};
        settings.newBackground = c.newBackground;
        settings.tuckDistance = c.floatTucks ? 4 : 0;
        settings.tuckInterval = c.floatTucks ? 4 : 0;
        settings.tuckMode = c.floatTucks ? 3 : 0;
        Prepare(c.jacquard, c.kind, 1);
        if (c.otherKind != 0) {
            std::fill(backingKinds.begin() + width / 2, backingKinds.end(),
                      static_cast<std::uint8_t>(c.otherKind));
        }
        // The pass's lines and the marks it leaves.
        const auto build = [&](int repeat, std::uint64_t rowMark) {
            marks.assign(marks.size(), 0);
            JacquardPass pass = Pass();
            pass.repeat = repeat;
            pass.subKind = c.subKind;
            pass.rowMark = rowMark;
            return std::pair{Build(pass), marks};
        };
        std::vector<std::pair<std::optional<PassLines>, Bytes>> anew;
        for (int repeat = 0; repeat < 4; ++repeat) {
            anew.push_back(build(repeat, 0));
        }
        EXPECT_EQ(std::ranges::count(anew, anew.front()) != 4, c.followsRepeat);
        const std::uint64_t mark = engine.JacquardLines().NewRowMark();
        for (int repeat = 0; repeat < 4; ++repeat) {
            EXPECT_EQ(build(repeat, mark), anew[static_cast<std::size_t>(repeat)]) << repeat;
        }
    }
}

// The colours of a row take their slots in turn: a slot that another colour
// takes in a repeated row builds that colour's lines.
TEST_F(JacquardLineBuilderTest, AnotherColourInTheSlotOfARepeatedRowBuildsItsOwnLines) {
    const auto marked = [&](std::uint64_t rowMark) {
        JacquardPass pass = Pass();
        pass.rowMark = rowMark;
        return pass;
    };
    // Colour 2 in slot 0, built anew.
    sequence = {2, 1};
    Prepare(Alternate, 2, 2);
    ASSERT_EQ(slot, 0);
    const std::optional<PassLines> anew = Build();
    // Colour 1 in slot 0 keeps its lines, then colour 2 takes the slot.
    const std::uint64_t mark = engine.JacquardLines().NewRowMark();
    sequence = {1, 2};
    Prepare(Alternate, 2, 1);
    ASSERT_EQ(slot, 0);
    const std::optional<PassLines> first = Build(marked(mark));
    sequence = {2, 1};
    Prepare(Alternate, 2, 2);
    EXPECT_EQ(Build(marked(mark)), anew);
    EXPECT_NE(anew, first);
}

TEST_F(JacquardLineBuilderTest, BackingKindsSelectTheirNeedles) {
    struct Case {
        std::string what;
        const Bytes& jacquard;
        int kind;
        bool oneByOne = false;
        int repeat = 0;
        PassLines lines;
    };
    const Case cases[] = {
        {.what = "kind 2 backs every needle",
         .jacquard = Alternate,
         .kind = 2,
         .lines = {FaceOfAlternate, Bytes(12, 2)}},
        {.what = "kind 3, even phase: odd needles",
         .jacquard = Alternate,
         .kind = 3,
         .lines = {FaceOfAlternate, CodesAt({1, 3, 5, 7, 9, 11}, 2)}},
        {.what = "kind 3, even phase, 1X1: needle pairs from 2",
         .jacquard = Alternate,
         .kind = 3,
         .oneByOne = true,
         .lines = {FaceOfAlternate, CodesAt({2, 3, 6, 7, 10, 11}, 2)}},
        {.what = "kind 3, odd phase: even needles",
         .jacquard = Alternate,
         .kind = 3,
         .repeat = 1,
         .lines = {FaceOfAlternate, CodesAt({0, 2, 4, 6, 8, 10}, 2)}},
        {.what = "kind 103 on jersey, whose loops are on the front, as kind 3",
         .jacquard = Alternate,
         .kind = 103,
         .oneByOne = true,
         .lines = {FaceOfAlternate, CodesAt({2, 3, 6, 7, 10, 11}, 2)}},
        {.what = "kind 4 takes the other phase",
         .jacquard = Alternate,
         .kind = 4,
         .lines = {FaceOfAlternate, CodesAt({0, 2, 4, 6, 8, 10}, 2)}},
        {.what = "kind 8: every other needle, not under the pass colour",
         .jacquard = Pairs,
         .kind = 8,
         .lines = {FaceOfPairs, CodesAt({2, 6, 10}, 2)}},
        {.what = "kind 13, odd phase: two needles of four, from needle 2",
         .jacquard = Pairs,
         .kind = 13,
         .repeat = 1,
         .lines = {FaceOfPairs, CodesAt({2, 6, 10}, 2)}},
        {.what = "kind 18: the needles of the other colour",
         .jacquard = Alternate,
         .kind = 18,
         .lines = {FaceOfAlternate, CodesAt({1, 3, 5, 7, 9, 11}, 2)}},
        {.what = "kind 20 with two colours: only the face",
         .jacquard = Alternate,
         .kind = 20,
         .lines = {FaceOfAlternate, Bytes(12, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.oneByOneConversion = c.oneByOne;
        Prepare(c.jacquard, c.kind, 1);
        JacquardPass pass = Pass();
        pass.repeat = c.repeat;
        EXPECT_EQ(Build(pass), c.lines);
    }
}

TEST_F(JacquardLineBuilderTest, KindsOneAndNineteenSelectNothingAndAnEmptyPassWritesNoLine) {
    for (const int kind : {1, 19, 101, 119}) {
        SCOPED_TRACE(kind);
        Prepare(Alternate, kind, Absent);
        EXPECT_EQ(Build(), std::nullopt);
        EXPECT_EQ(System(1).frontLine, 0);
    }
    Prepare(Alternate, 2, Absent);
    EXPECT_EQ(Build(), (PassLines{Bytes(12, 0), Bytes(12, 2)}));
}

TEST_F(JacquardLineBuilderTest, MirroredKindsBackAFrontNeedleOnTheFrontLine) {
    // Needles knitting on the back take the backing code on the front line.
    Prepare(Bytes(4, 2), 102, Absent);
    rowColours = {BackKnit, Jersey, BackKnit, Jersey};
    EXPECT_EQ(Build(), (PassLines{{1, 0, 1, 0}, {0, 2, 0, 2}}));

    Prepare(Bytes(4, 2), 2, Absent);
    rowColours = {BackKnit, Jersey, BackKnit, Jersey};
    EXPECT_EQ(Build(), (PassLines{{0, 0, 0, 0}, {2, 2, 2, 2}}));
}

TEST_F(JacquardLineBuilderTest, ColourSixteenTakesTheSpecialCode) {
    // In the jacquard: back code 15 where nothing else is; in the row: the backing code is 15.
    Prepare({1, 16, 2, 1}, 1, 1);
    EXPECT_EQ(Build(), (PassLines{{1, 0, 0, 1}, {0, 15, 0, 0}}));
    Prepare({2, 2, 2, 2}, 2, Absent);
    rowColours = {16, Jersey, 16, Jersey};
    EXPECT_EQ(Build(), (PassLines{{0, 0, 0, 0}, {15, 2, 15, 2}}));
    // Backed, a needle of colour 16 in the jacquard takes 15 too.
    Prepare({2, 16, 2, 2}, 2, Absent);
    EXPECT_EQ(Build(), (PassLines{{0, 0, 0, 0}, {2, 15, 2, 2}}));
}

TEST_F(JacquardLineBuilderTest, FaceStitchesFollowThePassColoursActions) {
    // 4 tucks and 11 holds on the front, 5 and 12 on the back; 3 knits on both.
    Prepare({1, 1, 1, 1, 1}, 1, 1);
    passKnit = {4, 11, 5, 12, 3};
    EXPECT_EQ(Build(), (PassLines{{4, 11, 0, 0, 1}, {0, 0, 5, 12, 2}}));
}

TEST_F(JacquardLineBuilderTest, ASoleKnittingColourCodesAsAmongOthers) {
    // A pass that one colour knits takes a loop of its own: on needles 0 to
    // 2 it must code as a pass where another colour knits needle 3 too.
    // Kind 1 leaves the back free for the special code, kind 2 fills it.
    for (const int kind : {1, 2}) {
        for (const std::uint8_t colour : Bytes{1, 2, 3, 4, 5, 11, 12, 16}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", colour " << int{colour});
            Prepare({1, 2, 1, 1}, kind, 1);
            passKnit = {colour, 0, colour, colour};
            const std::optional<PassLines> sole = Build();
            passKnit[3] = colour == 4 ? std::uint8_t{5} : std::uint8_t{4};
            const std::optional<PassLines> mixed = Build();
            ASSERT_TRUE(sole.has_value() && mixed.has_value());
            const auto firstThree = [](const Bytes& line) {
                return Bytes(line.begin(), line.begin() + 3);
            };
            EXPECT_EQ(firstThree(sole->front), firstThree(mixed->front));
            EXPECT_EQ(firstThree(sole->back), firstThree(mixed->back));
        }
    }
}

TEST_F(JacquardLineBuilderTest, ClearingKindsClearAsUnderOtherColours) {
    // A pass that one colour knits clears its single-bed needles in a loop
    // of its own: apart from needle 9, it must code as a pass where another
    // colour knits needle 9.
    const auto apartFromNine = [](Bytes line) {
        line.erase(line.begin() + 9);
        return line;
    };
    // Mirrored kinds code the back-bed needles on the front line.
    for (const int kind : {8, 13, 18, 103, 108, 113}) {
        for (const std::uint8_t colour : Bytes{1, 2, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << ", colour " << int{colour});
            Prepare(Pairs, kind, 1);
            rowColours = {Jersey,   Jersey,   BackKnit, Jersey, BackKnit, BackKnit,
                          BackKnit, BackKnit, Jersey,   Jersey, BackKnit, Jersey};
            std::ranges::replace(passKnit, Jersey, colour);
            const std::optional<PassLines> sole = Build();
            passKnit[9] = colour == 4 ? std::uint8_t{5} : std::uint8_t{4};
            const std::optional<PassLines> mixed = Build();
            ASSERT_TRUE(sole.has_value() && mixed.has_value());
            EXPECT_EQ(apartFromNine(sole->front), apartFromNine(mixed->front));
            EXPECT_EQ(apartFromNine(sole->back), apartFromNine(mixed->back));
        }
    }
}

TEST_F(JacquardLineBuilderTest, ThreeColourKindsSpreadTheOtherColours) {
    sequence = {1, 2, 3};
    const Bytes face = CodesAt({0, 3, 6, 9}, 1);
    struct Case {
        std::string what;
        int kind;
        PassLines lines;
        Bytes marks;
    };
    const Case cases[] = {
        {"kind 5: every third needle", 5, {face, CodesAt({0, 3, 6, 9}, 2)}, Bytes(12, 0)},
        {"kind 6: every other needle of each other colour",
         6,
         {face, CodesAt({2, 4, 8, 10}, 2)},
         Bytes(12, 0)},
        {"kind 7: the same, each needle marked",
         7,
         {face, CodesAt({2, 4, 8, 10}, 2)},
         CodesAt({2, 4, 8, 10}, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prepare(Thirds, c.kind, 1);
        EXPECT_EQ(Build(), c.lines);
        EXPECT_EQ(marks, c.marks);
    }
}

TEST_F(JacquardLineBuilderTest, ColourKindsPassOverNeedlesThePassKnitsOnTheFront) {
    // Kinds 6, 7 and 20 back another colour's needle only where the pass
    // colour makes no front stitch: a needle they back, knitted on the front
    // by the pass, keeps no backing code.
    sequence = {1, 2, 3};
    for (const int kind : {6, 7, 20}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Prepare(Thirds, kind, 1);
        const std::optional<PassLines> plain = Build();
        ASSERT_TRUE(plain.has_value());
        std::size_t backed = 0;
        while (backed < Thirds.size() && (Thirds[backed] == 1 || plain->back[backed] == 0)) {
            ++backed;
        }
        ASSERT_LT(backed, Thirds.size());
        Prepare(Thirds, kind, 1);
        passKnit[backed] = Jersey;
        const std::optional<PassLines> knitted = Build();
        ASSERT_TRUE(knitted.has_value());
        EXPECT_EQ(knitted->back[backed], 0);
    }
}

TEST_F(JacquardLineBuilderTest, KindTwentyTucksTheColourTwoPlacesOn) {
    sequence = {1, 2, 3};
    Prepare({1, 2, 3, 1, 2, 3}, 20, 1);
    EXPECT_EQ(Build(), (PassLines{{1, 0, 4, 1, 0, 4}, {0, 2, 5, 0, 2, 5}}));
}

TEST_F(JacquardLineBuilderTest, KindSixteenFollowsTheUserBacking) {
    test::TestBitmap drawn(2, 2);
    drawn.Set(0, 0, 1).Set(1, 1, 1);
    const PackedBitmap backing = drawn.Packed();
    Prepare(Bytes(6, 2), 16, Absent);
    EXPECT_EQ(Build(), std::nullopt);  // nothing without a drawn backing

    JacquardPass pass = Pass();
    pass.userBacking = &backing;
    EXPECT_EQ(Build(pass), (PassLines{Bytes(6, 0), {2, 0, 2, 0, 2, 0}}));
    pass.repeat = 1;  // row (1 x 2 + 0) mod 2: the same row
    EXPECT_EQ(Build(pass), (PassLines{Bytes(6, 0), {2, 0, 2, 0, 2, 0}}));
    pass.slot = 1;
    colourOrder[Absent] = 1;  // row 1 of the drawing
    EXPECT_EQ(Build(pass), (PassLines{Bytes(6, 0), {0, 2, 0, 2, 0, 2}}));
}

TEST_F(JacquardLineBuilderTest, FloatTucksTieDownLongUnselectedStretches) {
    // Pass colour 1 only at both ends; 18 needles of colour 2 between.
    Bytes jacquard(20, 2);
    jacquard.front() = 1;
    jacquard.back() = 1;
    struct Case {
        std::string what;
        int distance;
        int interval;
        int number = 1;
        bool centred = false;
        int mode = 0;
        int repeat = 0;
        std::vector<int> tucks = {};  // needles with a tuck
        std::uint8_t code = 4;        // front tuck, or the back code below
        bool back = false;
        std::uint8_t mark = 0;
    };
    const Case cases[] = {
        {.what = "on the interval's grid", .distance = 6, .interval = 4, .tucks = {3, 7, 11, 15}},
        {.what = "moved on by the repeat",
         .distance = 6,
         .interval = 4,
         .repeat = 1,
         .tucks = {4, 8, 12, 16}},
        {.what = "groups of two",
         .distance = 6,
         .interval = 4,
         .number = 2,
         .tucks = {3, 4, 7, 8, 11, 12, 15, 16}},
        {.what = "centred in the stretch",
         .distance = 6,
         .interval = 4,
         .centred = true,
         .tucks = {4, 8, 12, 16}},
        {.what = "tuck mode 3 tucks on the back and marks a drop",
         .distance = 6,
         .interval = 4,
         .mode = 3,
         .tucks = {3, 7, 11, 15},
         .code = 5,
         .back = true,
         .mark = 17},
        {.what = "a stretch shorter than the distance", .distance = 20, .interval = 4},
        {.what = "no distance", .distance = 0, .interval = 4},
        {.what = "an interval beyond the distance", .distance = 6, .interval = 8},
        {.what = "negative distance and interval", .distance = -1, .interval = -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.tuckDistance = c.distance;
        settings.tuckInterval = c.interval;
        settings.tuckNumber = c.number;
        settings.tuckPosition = c.centred;
        settings.tuckMode = c.mode;
        Prepare(jacquard, 1, 1);
        JacquardPass pass = Pass();
        pass.subKind = 1;
        pass.repeat = c.repeat;

        PassLines expected{CodesAt({0, 19}, 1, 20), Bytes(20, 0)};
        Bytes expectedMarks(20, 0);
        for (const int needle : c.tucks) {
            (c.back ? expected.back : expected.front)[static_cast<std::size_t>(needle)] = c.code;
            expectedMarks[static_cast<std::size_t>(needle)] = c.mark;
        }
        EXPECT_EQ(Build(pass), expected);
        EXPECT_EQ(marks, expectedMarks);
    }
}

TEST_F(JacquardLineBuilderTest, IsolatedHolesOfSubKindSevenAreBacked) {
    // Needles 1 and 3 sit between face stitches and would be left unknitted.
    Prepare({1, 2, 1, 2, 1}, 1, 1);
    JacquardPass pass = Pass();
    pass.subKind = 7;
    EXPECT_EQ(Build(pass), (PassLines{{1, 0, 1, 0, 1}, {0, 2, 0, 2, 0}}));
    EXPECT_EQ(marks, (Bytes{0, 1, 0, 1, 0}));

    // Mirrored: the face knits on the back, the hole on the front line with
    // the front's knit code.
    Prepare({1, 2, 1, 2, 1}, 101, 1, BackKnit);
    pass = Pass();
    pass.subKind = 107;
    EXPECT_EQ(Build(pass), (PassLines{{0, 1, 0, 1, 0}, {2, 0, 2, 0, 2}}));

    settings.newBackground = true;
    Prepare({1, 2, 1, 2, 1}, 1, 1);
    pass = Pass();
    pass.subKind = 7;
    EXPECT_EQ(Build(pass), (PassLines{{1, 0, 1, 0, 1}, Bytes(5, 0)}));
}

TEST_F(JacquardLineBuilderTest, HolesFillAlikeWhateverFormsTheOtherNeedlesTake) {
    // Needles whose kinds all take one form are filled in a loop of their
    // own. A mirrored needle far off, behind needles outside the jacquard,
    // sends the row through the needle-by-needle fill: the first 20
    // needles, with holes at both edges, beside gaps and under a mark, must
    // come out the same.
    const Bytes jacquard{2, 1, 2, 1, 2, 2, 1, 0, 2, 1, 2, 1, 1, 2, 1, 2, 0, 1, 2, 1, 0, 0, 2};
    const auto firstTwenty = [](const Bytes& row) { return Bytes(row.begin(), row.begin() + 20); };
    std::optional<PassLines> lines[2];
    Bytes marksLeft[2];
    for (const int form : {0, 1}) {
        Prepare(jacquard, 1, 1);
        backingKinds.back() = form == 0 ? 1 : 101;
        marks[13] = 1;
        JacquardPass pass = Pass();
        pass.subKind = 7;
        lines[form] = Build(pass);
        marksLeft[form] = firstTwenty(marks);
        ASSERT_TRUE(lines[form].has_value());
    }
    EXPECT_EQ(firstTwenty(lines[0]->front), firstTwenty(lines[1]->front));
    EXPECT_EQ(firstTwenty(lines[0]->back), firstTwenty(lines[1]->back));
    EXPECT_EQ(marksLeft[0], marksLeft[1]);
    // Needle 0 at the edge, 2 and 10 between face stitches, 8 and 15 beside
    // gaps; 13 is marked.
    EXPECT_EQ(firstTwenty(lines[0]->back),
              (Bytes{2, 0, 2, 0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 2, 0, 0, 2, 0}));
}

TEST_F(JacquardLineBuilderTest, BackModeBacksAPassThatSelectsNothing) {
    struct Case {
        std::string what;
        int mode;
        bool oneByOne = false;
        int subKind = 0;
        std::optional<PassLines> lines;
    };
    const Bytes none(12, 0);
    const Case cases[] = {
        {.what = "mode 0: nothing", .mode = 0, .lines = std::nullopt},
        {.what = "mode 1: every needle", .mode = 1, .lines = PassLines{none, Bytes(12, 2)}},
        {.what = "mode 2: every other needle from 0",
         .mode = 2,
         .lines = PassLines{none, CodesAt({0, 2, 4, 6, 8, 10}, 2)}},
        {.what = "mode 3: every other needle from 1",
         .mode = 3,
         .lines = PassLines{none, CodesAt({1, 3, 5, 7, 9, 11}, 2)}},
        {.what = "mode 2, 1X1: every fourth needle",
         .mode = 2,
         .oneByOne = true,
         .lines = PassLines{none, CodesAt({0, 4, 8}, 2)}},
        {.what = "not with sub-kind 1", .mode = 1, .subKind = 1, .lines = std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.backMode = c.mode;
        settings.oneByOneConversion = c.oneByOne;
        Prepare(Alternate, 1, Absent);
        JacquardPass pass = Pass();
        pass.subKind = c.subKind;
        EXPECT_EQ(Build(pass), c.lines);
    }
}

TEST_F(JacquardLineBuilderTest, ThePassGoesToOneSystemWithItsCarriers) {
    Prepare(Alternate, 2, 1);
    ASSERT_TRUE(Build());
    EXPECT_EQ(System(1).frontLine, 1);
    EXPECT_EQ(System(1).backLine, 2);
    EXPECT_EQ(System(1).frontKnitMask, 1U << 1);
    EXPECT_EQ(System(1).backKnitMask, 1U << 2);
    EXPECT_EQ(System(1).carrierMask, 1U << (Carrier - 1));
    EXPECT_EQ(state.patLineCount, 2);
}

TEST_F(JacquardLineBuilderTest, ARefusedLineFailsThePass) {
    RefusePatLines();
    Prepare(Alternate, 2, 1);
    EXPECT_EQ(engine.JacquardLines().BuildJacquardLines(Pass()), ArrangeResult::PageWriteFailed);
}

}  // namespace
}  // namespace pellok
