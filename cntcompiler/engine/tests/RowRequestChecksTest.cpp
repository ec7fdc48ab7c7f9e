/*
 * Tests the checks that decide whether a new line may join the systems already in a row request,
 * together with the pattern line list and the carrier side comparison they sit beside. The fixture
 * links one compile state to an option picture, the line list and the checks; tests write options,
 * place knitting in a system and then ask a check for its answer. Most clash tests put one back
 * code at needle 8 and move the front code, so the sign and size of a racking shift decide the
 * result. The sign belonging to a racking direction differs between the checks, so it is tested
 * for each of them.
 */
#include "cntcompiler/engine/CarrierSides.h"
#include "cntcompiler/engine/RowRequestChecks.h"
#include "cntcompiler/tests/TestBitmap.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

namespace pellok {
namespace {

constexpr int RowRequestChecksWidth = 16;
constexpr std::uint16_t RowRequestChecksCode1 = 1U << 1;
constexpr std::uint16_t Code2 = 1U << 2;

using Codes = std::map<int, std::uint8_t>;  // needle -> code

std::vector<std::uint8_t> PackedLine(const Codes& codes) {
    // Two needles share a byte, so sixteen needles take eight bytes; the added 1 would round an
    // odd width up.
    std::vector<std::uint8_t> line((RowRequestChecksWidth + 1) / 2);
    for (const auto& [needle, code] : codes) {
        auto& byte = line[static_cast<std::size_t>(needle / 2)];
        // Even needles use the high half of the byte and odd needles the low half: code 2 at
        // needle 4 and code 1 at needle 5 both land in byte 2, as 0x21. Codes are merged with OR,
        // so they must fit into four bits.
        byte = static_cast<std::uint8_t>(needle % 2 == 0 ? byte | code << 4 : byte | code);
    }
    return line;
}

Codes CodesOf(std::span<const std::uint8_t> line) {
    Codes codes;
    for (int needle = 0; needle < RowRequestChecksWidth; ++needle) {
        // Code 0 means an empty needle and is left out, so the result can be compared with a map
        // that lists only the occupied needles.
        if (const auto code = PatLineList::GetNibble(line, needle); code != 0) {
            codes[needle] = code;
        }
    }
    return codes;
}

class RowRequestChecksTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the state has an option bitmap before the first test
    // line asks for one.
    RowRequestChecksTest() { Rebuild(); }

    void SetOption(int column, int row, std::uint8_t value) {
        m_picture.Set(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row), value);
        // The state reads a packed copy of the picture, so a changed pixel has no effect until the
        // copy is made again.
        Rebuild();
    }
    void SetRacking(int row, std::uint8_t direction, std::uint8_t needles, std::uint8_t plus = 0) {
        // The three columns are written together, so leaving out the plus sets it back to 0 for
        // that row.
        SetOption(28, row, direction);
        SetOption(29, row, needles);
        SetOption(30, row, plus);
    }

    tagCntSystemEntry& System(int k) { return state.rowRequest.System(k); }

    // Puts knitting lines into system k: front and back codes 1 on the given
    // needles, both halves knitting code 1, the system's values from `row`.
    void PlaceKnitting(int k, const Codes& back, const Codes& front, int row) {
        auto& entry = System(k);
        // Each call adds two new lines to the list and leaves older ones in place. Line numbers
        // start at 1, and 0 stands for no line.
        entry.backLine = static_cast<std::uint16_t>(lines.AddPatLine(PackedLine(back)));
        entry.frontLine = static_cast<std::uint16_t>(lines.AddPatLine(PackedLine(front)));
        entry.backState = 1;
        entry.frontState = 1;
        // Only code 1 is selected. Other codes given in the maps lie in the line but do not knit
        // unless a test widens the masks. The alternative masks and kinds keep their earlier
        // values.
        entry.backKnitMask = RowRequestChecksCode1;
        entry.frontKnitMask = RowRequestChecksCode1;
        entry.sourceRow = static_cast<std::uint16_t>(row);
    }

    // Declared in the order in which the members depend on each other. Tests change the settings
    // after construction and expect the checks to follow.
    CompileSettings settings;
    CompileState state{settings, false};
    OptionLookups lookups{state};
    PatLineList lines{state};
    RowRequestChecks checks{state, lookups, lines};

private:
    void Rebuild() {
        m_option = m_picture.Packed();
        // Set again after every rebuild, because the packed bitmap is replaced and the state holds
        // only a pointer to it.
        state.optionBitmap = &*m_option;
    }

    test::TestBitmap m_picture{106, 8};
    std::optional<PackedBitmap> m_option;
};

TEST(PatLineList, KeepsNumberedCopiesAndCountsThem) {
    CompileSettings settings;
    CompileState state(settings, false);
    PatLineList list(state);
    std::vector<std::uint8_t> line{0x12, 0x34};

    EXPECT_EQ(list.AddPatLine(line), 1);
    line[0] = 0xFF;
    EXPECT_EQ(list.AddPatLine(line), 2);
    EXPECT_EQ(state.patLineCount, 2);

    ASSERT_EQ(list.Line(1).size(), 2u);
    EXPECT_EQ(list.Line(1)[0], 0x12);
    EXPECT_EQ(list.Line(2)[0], 0xFF);
    // Numbers start at 1, so with two lines stored 0, -1 and 3 are all out of range and give an
    // empty span.
    for (const int missing : {0, -1, 3}) {
        EXPECT_TRUE(list.Line(missing).empty()) << missing;
        EXPECT_TRUE(list.MutableLine(missing).empty()) << missing;
    }
    list.MutableLine(1)[1] = 0x56;
    EXPECT_EQ(list.Line(1)[1], 0x56);

    const std::vector<std::uint8_t> codes{0x12, 0x34};
    // The bytes 0x12 and 0x34 read as codes 1, 2, 3, 4 from the left. Needles 4 and -1 lie outside
    // the two bytes and read as code 0.
    const std::vector<std::pair<int, int>> nibbles{{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {-1, 0}};
    for (const auto& [needle, code] : nibbles) {
        EXPECT_EQ(PatLineList::GetNibble(codes, needle), code) << needle;
    }
}

TEST(CarrierSides, CarriersDifferUnlessBothStandOnOneSide) {
    // Carrier numbers start at 1 and the table at index 0, so carrier 16 is found in the last
    // entry, sides[15].
    CarrierSideTable sides{};
    sides[0] = 'L';
    sides[1] = 'L';
    sides[2] = 'R';
    sides[3] = 'R';
    sides[15] = 'R';
    struct Case {
        int a, b;
        bool differ;
    };
    for (const auto& c : std::vector<Case>{{1, 2, false},
                                           {3, 4, false},
                                           {3, 16, false},
                                           {1, 3, true},
                                           {5, 6, true},  // no side entries
                                           {5, 5, true},
                                           {0, 0, true},  // numbers outside 1..16
                                           {17, 4, true},
                                           {4, 17, true}}) {
        // Two carriers count as equal only when both have a side and it is the same. A carrier
        // without a side therefore differs even from itself, as the pair 5, 5 shows.
        EXPECT_EQ(CarriersDiffer(sides, c.a, c.b), c.differ) << c.a << "," << c.b;
    }
}

TEST_F(RowRequestChecksTest, IsSystemBlockedByBothBedsOrATransfer) {
    struct Case {
        std::uint8_t frontState, frontAltKind, backState, backAltKind;
        bool blocked;
    };
    // A system is blocked when both halves are in use, by state or by alternative, or when one
    // half transfers. States 2 and 3 and alternative kind 4 are the transferring values; kind 5 on
    // one half alone does not block.
    for (const auto& c : std::vector<Case>{{0, 0, 0, 0, false},
                                           {1, 0, 0, 0, false},
                                           {0, 3, 0, 5, true},
                                           {1, 0, 1, 0, true},
                                           {2, 0, 0, 0, true},
                                           {0, 0, 3, 0, true},
                                           {0, 4, 0, 0, true},
                                           {0, 0, 0, 4, true},
                                           {0, 5, 0, 0, false}}) {
        auto& entry = System(2);
        entry.frontState = c.frontState;
        entry.frontAltKind = c.frontAltKind;
        entry.backState = c.backState;
        entry.backAltKind = c.backAltKind;
        EXPECT_EQ(checks.IsSystemBlocked(2), c.blocked)
            << int{c.frontState} << int{c.frontAltKind} << int{c.backState} << int{c.backAltKind};
        EXPECT_FALSE(checks.IsSystemBlocked(3));  // any other number tests system 1
    }
}

TEST_F(RowRequestChecksTest, RackCodeClashFreeShiftsByTheCodesParity) {
    struct Case {
        int code, shift;
    };
    // Odd codes shift to the right and even codes to the left, by half the distance to 16, rounded
    // down: 13 gives 3 / 2 = 1, 9 gives 7 / 2 = 3, and 2 gives -7. From needle 8 the largest shift
    // still lands on needles 1 and 15, inside the width.
    for (const auto& c : std::vector<Case>{{14, -1}, {13, 1}, {1, 7}, {2, -7}, {9, 3}}) {
        SCOPED_TRACE(c.code);
        state.rowRequest = {};
        PlaceKnitting(1, {{8, 1}}, {{8 + c.shift, 1}}, 1);
        EXPECT_FALSE(checks.RackCodeClashFree(1, c.code, RowRequestChecksWidth));
        // The mirrored position must be free, which proves the sign of the shift and not just its
        // size.
        PlaceKnitting(1, {{8, 1}}, {{8 - c.shift, 1}}, 1);
        EXPECT_TRUE(checks.RackCodeClashFree(1, c.code, RowRequestChecksWidth));
    }

    // With every needle knitting on both beds a shift of one always clashes, so a free result for
    // codes 0, 15 and -1 shows that these codes are not tested as rackings.
    Codes everywhere;
    for (int needle = 0; needle < RowRequestChecksWidth; ++needle) {
        everywhere[needle] = 1;
    }
    PlaceKnitting(1, everywhere, everywhere, 1);
    EXPECT_FALSE(checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));
    for (const int code : {0, 15, -1}) {
        EXPECT_TRUE(checks.RackCodeClashFree(1, code, RowRequestChecksWidth)) << code;
    }
    // System 3 has no lines of its own, and the clash in system 1 does not count against it.
    EXPECT_TRUE(checks.RackCodeClashFree(3, 14, RowRequestChecksWidth));
}

TEST_F(RowRequestChecksTest, RackCodeClashFreeSelectionsAndExemptions) {
    // The back code at needle 0 faces needle -1 at code 14: the edge never wraps.
    PlaceKnitting(1, {{0, 1}}, {{RowRequestChecksWidth - 1, 1}}, 1);
    EXPECT_TRUE(checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));

    PlaceKnitting(1, {{8, 2}}, {{7, 1}}, 1);
    EXPECT_TRUE(
        checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));  // back code 2 knits nowhere
    // Code 2 now lies in the alternative mask, but for the back half kind 2 does not select it.
    // Kind 3 does, and then needle 8 meets the front code at needle 7.
    System(1).backAltMask = Code2;
    System(1).backAltKind = 2;
    EXPECT_TRUE(checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));
    System(1).backAltKind = 3;
    EXPECT_FALSE(checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));

    // Column 98 in the system's source row lifts the check, although the clash is still there.
    SetOption(98, 1, 1);
    EXPECT_TRUE(checks.RackCodeClashFree(1, 14, RowRequestChecksWidth));

    // System 2 falls through to system 1, unless it lacks a line.
    auto& second = System(2);
    second.sourceRow = 2;
    // Moves system 1 off row 1, which was exempted above. Without this its clash would be passed
    // over and the fall-through could not be seen.
    System(1).sourceRow = 3;
    second.frontLine = second.backLine = 1;  // code 1 at needle 0: faces nothing
    second.frontState = second.backState = 1;
    second.frontKnitMask = second.backKnitMask = RowRequestChecksCode1;
    EXPECT_FALSE(checks.RackCodeClashFree(2, 14, RowRequestChecksWidth));
    // Without a back line system 2 ends the search as free, and the clash in system 1 is no longer
    // reached.
    System(2).backLine = 0;
    EXPECT_TRUE(checks.RackCodeClashFree(2, 14, RowRequestChecksWidth));
}

TEST_F(RowRequestChecksTest, PageClashFreeRacksByPlusNForDirectionOne) {
    for (const std::uint8_t direction : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int{direction});
        // For this check direction 1 racks to the right: with two needles, back needle 8 faces
        // front needle 10, and with direction 0 it faces needle 6.
        const int shift = direction == 1 ? 2 : -2;
        SetRacking(1, direction, 2);
        state.rowRequest = {};
        PlaceKnitting(1, {{8, 1}}, {{8 + shift, 1}}, 1);
        // The second argument is the system of the new line, so here the knitting in system 1 is
        // what gets tested.
        EXPECT_FALSE(checks.PageClashFree(RowRequestChecksWidth, 2));
        PlaceKnitting(1, {{8, 1}}, {{8 - shift, 1}}, 1);
        EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 2));
    }
}

TEST_F(RowRequestChecksTest, PageClashFreeTakesSystemTwoOnlyForModeThree) {
    SetRacking(1, 1, 2);
    PlaceKnitting(2, {{8, 1}}, {{10, 1}}, 1);
    // The same clash in system 2 is ignored while the new line goes into system 2 and is found
    // once it goes into system 3.
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 2));
    EXPECT_FALSE(checks.PageClashFree(RowRequestChecksWidth, 3));
    SetOption(98, 1, 1);
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 3));
}

TEST_F(RowRequestChecksTest, PageClashFreeSearchesTheRackingRowPastRowZero) {
    SetRacking(0, 1, 2);
    // The codes at needles 4 and 6 meet only under a shift of two to the right, so the result
    // tells whether the racking of row 0 was found.
    PlaceKnitting(1, {{4, 1}}, {{6, 1}}, 0);
    System(2).sourceRow = 5;
    System(3).sourceRow = 5;
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 1));  // row 5 does not rack: no shift
    System(3).sourceRow = 0;
    EXPECT_FALSE(checks.PageClashFree(RowRequestChecksWidth, 1));  // row 0 as system 3's row
}

TEST_F(RowRequestChecksTest, PageClashFreeOnOneLinePerSystem) {
    // Without any racking every system's halves share one line: a code both
    // halves select clashes, in the systems other than the new line's.
    const auto overlapOnOneLine = [this](int k) -> tagCntSystemEntry& {
        state.rowRequest = {};
        auto& entry = System(k);
        // The shared line is empty, so the clash comes from the masks alone: the back knits code
        // 1, and the front alternative of kind 2 selects codes 1 and 2.
        entry.frontLine = entry.backLine =
            static_cast<std::uint16_t>(lines.AddPatLine(PackedLine({})));
        entry.backState = 1;
        entry.backKnitMask = RowRequestChecksCode1;
        entry.frontAltKind = 2;
        entry.frontAltMask = RowRequestChecksCode1 | Code2;
        entry.sourceRow = 3;
        // Returned by reference, so that a later change to the entry reaches the request itself.
        return entry;
    };
    for (int k = 1; k <= 3; ++k) {
        overlapOnOneLine(k);
        // The request holds one overlapping system k. It must be reported for the other two target
        // systems and passed over when the new line goes into k.
        for (int system = 1; system <= 3; ++system) {
            EXPECT_EQ(checks.PageClashFree(RowRequestChecksWidth, system), system == k)
                << k << "," << system;
        }
    }
    auto& entry = overlapOnOneLine(2);
    SetOption(98, 3, 1);
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 1));
    SetOption(98, 3, 0);
    // Kind 0 switches the alternative off. The front then selects nothing, and the shared line has
    // no overlap left.
    entry.frontAltKind = 0;
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 1));

    // When the current row racks, the shared line is tested racked.
    state.currentRow = 4;
    auto& first = System(1);
    first.frontLine = first.backLine =
        static_cast<std::uint16_t>(lines.AddPatLine(PackedLine({{3, 2}, {4, 1}})));
    first.backState = 1;
    // The back selects code 2 and the front code 1, so the masks do not overlap and the unracked
    // line is free. A racking of one needle to the right brings back needle 3 against front needle
    // 4.
    first.backKnitMask = Code2;
    first.frontState = 1;
    first.frontKnitMask = RowRequestChecksCode1;
    first.sourceRow = 3;
    EXPECT_TRUE(checks.PageClashFree(RowRequestChecksWidth, 2));
    SetRacking(4, 1, 1);
    EXPECT_FALSE(checks.PageClashFree(RowRequestChecksWidth, 2));
}

TEST_F(RowRequestChecksTest, TransferClashFreeRacksByPlusNForDirectionZero) {
    state.currentRow = 5;
    for (const std::uint8_t direction : {std::uint8_t{0}, std::uint8_t{1}}) {
        SCOPED_TRACE(int{direction});
        // The sign is the reverse of PageClashFree: here direction 0 racks to the right, so back
        // needle 8 faces front needle 11 for three needles.
        const int shift = direction == 0 ? 3 : -3;
        SetRacking(2, direction, 3);
        state.rowRequest = {};
        PlaceKnitting(1, {{8, 1}}, {{8 + shift, 1}}, 2);
        EXPECT_FALSE(checks.TransferClashFree(2, false, true, RowRequestChecksWidth));
        PlaceKnitting(1, {{8, 1}}, {{8 - shift, 1}}, 2);
        EXPECT_TRUE(checks.TransferClashFree(2, false, true, RowRequestChecksWidth));
    }

    PlaceKnitting(1, {{8, 1}}, {{11, 1}}, 2);
    SetRacking(2, 0, 3);
    // Only systems below the given one are tested, so for system 1 there is nothing to clash with.
    EXPECT_TRUE(checks.TransferClashFree(1, false, true, RowRequestChecksWidth));
    EXPECT_TRUE(checks.TransferClashFree(2, false, false,
                                         RowRequestChecksWidth));  // current row has no plus
    // Without the third argument the clash counts only once the current row has a plus, so this
    // one column turns the result from free to clashing.
    SetOption(30, 5, 2);
    EXPECT_FALSE(checks.TransferClashFree(2, false, false, RowRequestChecksWidth));
    SetRacking(2, 0, 3, 1);
    EXPECT_FALSE(checks.TransferClashFree(2, true, false, RowRequestChecksWidth));
    // The knitting and its clash stay as they are; only the source row changes.
    System(1).sourceRow = 0;  // the first pattern row passes
    EXPECT_TRUE(checks.TransferClashFree(2, true, false, RowRequestChecksWidth));
}

TEST_F(RowRequestChecksTest, TransferClashFreeClearsTheCodesTheMasksDoNotSelect) {
    state.currentRow = 5;
    PlaceKnitting(2, {{0, 3}, {1, 5}, {2, 7}, {3, 15}}, {{4, 2}, {5, 15}, {6, 6}}, 2);
    auto& entry = System(2);
    // Bit 15 is set, yet code 15 is cleared from the line. Of the back codes 3, 5, 7 and 15 only
    // code 3 remains, because the alternative that names code 5 is of kind 4.
    entry.backKnitMask = 1U << 3 | 1U << 15;
    entry.backAltMask = 1U << 5;
    entry.backAltKind = 4;  // a transferring alternative selects nothing here
    entry.frontKnitMask = 1U << 2 | 1U << 15;
    entry.frontAltMask = 1U << 6;
    // A front alternative of kind 1 does select, so code 6 at needle 6 survives next to code 2,
    // while code 15 goes.
    entry.frontAltKind = 1;

    // The check is not read-only: even when it reports a free pass, it has already rewritten the
    // stored lines of the system it looked at.
    EXPECT_TRUE(checks.TransferClashFree(3, false, true, RowRequestChecksWidth));
    EXPECT_EQ(CodesOf(lines.Line(entry.backLine)), (Codes{{0, 3}}));
    EXPECT_EQ(CodesOf(lines.Line(entry.frontLine)), (Codes{{4, 2}, {6, 6}}));
}

TEST_F(RowRequestChecksTest, LineClashesWithItselfRacksByMinusNForDirectionOne) {
    state.currentRow = 2;
    // Needle 5 has code 2 on both sides at a distance of two. The next check drops needle 3 and
    // shows that needle 7 played no part in the clash for direction 1.
    const auto line = PackedLine({{5, 1}, {3, 2}, {7, 2}});
    SetRacking(2, 1, 2);
    EXPECT_TRUE(
        checks.LineClashesWithItself(line, RowRequestChecksWidth, RowRequestChecksCode1, Code2));
    EXPECT_FALSE(checks.LineClashesWithItself(PackedLine({{5, 1}, {7, 2}}), RowRequestChecksWidth,
                                              RowRequestChecksCode1, Code2));
    // The order of the masks matters. With code 2 as the racked side, needle 3 faces needle 1,
    // which is empty.
    EXPECT_FALSE(checks.LineClashesWithItself(PackedLine({{5, 1}, {3, 2}}), RowRequestChecksWidth,
                                              Code2, RowRequestChecksCode1));
    SetRacking(2, 0, 2);
    // Direction 0 turns the shift round, so needle 5 now faces needle 7 and no longer needle 3.
    EXPECT_TRUE(checks.LineClashesWithItself(PackedLine({{5, 1}, {7, 2}}), RowRequestChecksWidth,
                                             RowRequestChecksCode1, Code2));
    EXPECT_FALSE(checks.LineClashesWithItself(PackedLine({{5, 1}, {3, 2}}), RowRequestChecksWidth,
                                              RowRequestChecksCode1, Code2));
    // Needle 7 faces needle 9, beyond a width of 8.
    EXPECT_FALSE(checks.LineClashesWithItself(PackedLine({{7, 1}, {9, 2}}), 8,
                                              RowRequestChecksCode1, Code2));
}

TEST_F(RowRequestChecksTest, CanShareRackingComparesTheSystemsBelow) {
    state.currentRow = 4;
    SetRacking(4, 1, 2, 1);
    SetRacking(1, 1, 2, 1);
    System(1).sourceRow = 1;
    System(2).sourceRow = 1;
    // Both halves in use make system 1 blocked, yet it can share: its row 1 has the same
    // direction, needles and plus as the current row 4.
    System(1).frontState = System(1).backState = 1;  // blocked
    EXPECT_TRUE(checks.CanShareRacking(3, false, true));

    SetRacking(2, 0, 3);
    // Row 2 racks by another direction and count than row 4. The strict form refuses this for
    // system 2 at once, the other form only when the system is also blocked.
    System(2).sourceRow = 2;
    EXPECT_FALSE(checks.CanShareRacking(3, false, true));  // strict: system 2 racks
    EXPECT_TRUE(checks.CanShareRacking(3, false, false));  // system 2 is not blocked
    EXPECT_TRUE(checks.CanShareRacking(2, false, false));

    System(1).sourceRow = 2;
    EXPECT_FALSE(checks.CanShareRacking(2, false, false));  // the row racks, system 1 is blocked
    // The second argument lets the blocked system pass in the form that is not strict, but does
    // not help in the strict one.
    EXPECT_TRUE(checks.CanShareRacking(2, true, false));
    EXPECT_FALSE(checks.CanShareRacking(2, true, true));
    // A system marked as not racking is left out of the comparison, so even the strict form
    // accepts it.
    state.rowRequest.noRacking[0] = 1;
    EXPECT_TRUE(checks.CanShareRacking(2, true, true));
    EXPECT_TRUE(checks.CanShareRacking(1, false, true));
}

TEST_F(RowRequestChecksTest, CanShareRackCode) {
    PlaceKnitting(1, {{8, 1}}, {{7, 1}}, 1);
    EXPECT_FALSE(checks.CanShareRackCode(1, 14, RowRequestChecksWidth));  // clashes at shift -1
    EXPECT_TRUE(checks.CanShareRackCode(1, 13, RowRequestChecksWidth));
    EXPECT_TRUE(checks.CanShareRackCode(3, 14, RowRequestChecksWidth));
    // When the pass already racks with this code, the clash at needle 7 no longer prevents
    // sharing.
    state.rowRequest.passRack = 14;
    EXPECT_TRUE(checks.CanShareRackCode(1, 14, RowRequestChecksWidth));
    state.rowRequest.passRack = 0;

    // Selecting only through code 15 counts as not selecting.
    const auto knitBack = System(1).backLine;
    // The back code moves to 15 at the same needle, where it would still face front needle 7. It
    // is free because a half that selects only code 15 is treated as idle.
    System(1).backLine = static_cast<std::uint16_t>(lines.AddPatLine(PackedLine({{8, 15}})));
    System(1).backKnitMask = 1U << 15;
    EXPECT_TRUE(checks.CanShareRackCode(1, 14, RowRequestChecksWidth));
    System(1).backKnitMask = RowRequestChecksCode1;
    System(1).backLine = knitBack;

    // A system racking with the same code does not lift the clash test as the pass racking does,
    // so code 14 still fails.
    state.rowRequest.systemRack[0] = 14;
    EXPECT_FALSE(checks.CanShareRackCode(1, 14, RowRequestChecksWidth));
    EXPECT_FALSE(
        checks.CanShareRackCode(1, 13, RowRequestChecksWidth));  // the system racks by another code
    state.rowRequest.systemRack[0] = 0;

    // With its front half idle, system 1 has nothing left that could clash when system 2 asks for
    // code 14.
    System(1).frontState = 0;
    EXPECT_TRUE(checks.CanShareRackCode(2, 14, RowRequestChecksWidth));
    // A transfer in system 2 prevents system 2 from sharing, but does not affect the answer for
    // system 1 below it.
    System(2).backState = 2;
    EXPECT_FALSE(checks.CanShareRackCode(2, 13, RowRequestChecksWidth));
    EXPECT_TRUE(checks.CanShareRackCode(1, 13, RowRequestChecksWidth));
    System(2).backState = 0;
    // System 2 is idle again, so the refusal comes only from its racking code 9, which differs
    // from 13.
    state.rowRequest.systemRack[1] = 9;
    EXPECT_FALSE(checks.CanShareRackCode(2, 13, RowRequestChecksWidth));
}

TEST_F(RowRequestChecksTest, HalfFreeOfTransfer) {
    System(3).frontState = 3;
    System(1).backState = 2;
    EXPECT_TRUE(checks.HalfFreeOfTransfer(3, false));  // without FBTRANSFER
    // The flag is false for the front half and true for the back half. With the setting on, only
    // the half that is asked about counts: system 3 is taken at the front and system 1 at the
    // back.
    settings.fbTransfer = true;
    EXPECT_FALSE(checks.HalfFreeOfTransfer(3, false));
    EXPECT_TRUE(checks.HalfFreeOfTransfer(3, true));
    EXPECT_FALSE(checks.HalfFreeOfTransfer(1, true));
    EXPECT_TRUE(checks.HalfFreeOfTransfer(1, false));
    // Numbers outside 1 to 3 have no half that could transfer and count as free.
    EXPECT_TRUE(checks.HalfFreeOfTransfer(0, true));
    EXPECT_TRUE(checks.HalfFreeOfTransfer(4, false));
}

TEST_F(RowRequestChecksTest, KnitTransferAllowedLooksAtSystemsOneAndTwo) {
    System(1).backState = 2;
    System(3).frontState = 1;
    EXPECT_TRUE(checks.KnitTransferAllowed(3, false));  // KNITTRANSFER at its default
    settings.knitTransfer = false;
    // With false the check looks for transfers in the systems below, and the back half of system 1
    // has one. System 1 itself has no system below it and is allowed.
    EXPECT_FALSE(checks.KnitTransferAllowed(3, false));
    EXPECT_TRUE(checks.KnitTransferAllowed(1, false));
    EXPECT_TRUE(checks.KnitTransferAllowed(2, true));  // system 3 knits, but is not looked at

    System(1).backState = 0;
    struct Case {
        std::uint8_t frontState, frontAltKind;
        bool allowed;
    };
    // With true the check looks for knitting instead. State 3 and kinds 2 and 5 count as knitting
    // here, while state 2 and kind 4 are pure transfers and may stand below.
    for (const auto& c : std::vector<Case>{{0, 0, true},
                                           {1, 0, false},
                                           {2, 0, true},
                                           {3, 0, false},
                                           {0, 2, false},
                                           {0, 4, true},
                                           {0, 5, false}}) {
        System(2).frontState = c.frontState;
        System(2).frontAltKind = c.frontAltKind;
        EXPECT_EQ(checks.KnitTransferAllowed(3, true), c.allowed)
            << int{c.frontState} << "," << int{c.frontAltKind};
    }
}

TEST_F(RowRequestChecksTest, RowExemptionsArrangementAndLowerRacking) {
    for (int k = 1; k <= 3; ++k) {
        System(k).sourceRow = static_cast<std::uint16_t>(k);
    }
    EXPECT_FALSE(checks.AnyRowExempt());
    SetOption(98, 0, 1);
    EXPECT_TRUE(checks.AnyRowExempt());  // the current row
    state.currentRow = 4;
    EXPECT_FALSE(checks.AnyRowExempt());
    System(1).sourceRow = 0;  // row 0 counts; only "no row" is passed over
    EXPECT_TRUE(checks.AnyRowExempt());
    System(1).sourceRow = 1;
    state.currentRow = 0;
    SetOption(98, 0, 0);
    SetOption(98, 3, 1);
    EXPECT_TRUE(checks.AnyRowExempt());

    SetOption(65, 0, 2);
    SetOption(65, 1, 2);
    SetOption(65, 2, 2);
    // The current row 0 is compared with the other systems, not only the lower ones: system 3 sees
    // rows 1 and 2 with the same value, while system 2 also sees row 3, where the column is still
    // 0.
    EXPECT_TRUE(checks.SameArrangementAsOthers(3));
    EXPECT_FALSE(checks.SameArrangementAsOthers(2));

    // A direction with zero needles already counts as racking, so system 2 stops system 3 but not
    // itself.
    SetRacking(2, 1, 0);
    EXPECT_FALSE(checks.LowerSystemsUnracked(3));
    EXPECT_TRUE(checks.LowerSystemsUnracked(2));
    SetRacking(1, 0, 2);
    EXPECT_FALSE(checks.LowerSystemsUnracked(2));
    state.rowRequest.noRacking[0] = 1;
    state.rowRequest.noRacking[1] = 1;
    EXPECT_TRUE(checks.LowerSystemsUnracked(3));
    state.rowRequest.noRacking = {};
    System(1).sourceRow = 0;  // row 0 counts; only "no row" is passed over
    System(2).sourceRow = NoSourceRow;
    // Row 0 racks by one needle and system 1 comes from it, so the check fails even though system
    // 2 has no source row.
    SetRacking(0, 0, 1);
    EXPECT_FALSE(checks.LowerSystemsUnracked(3));
    SetRacking(0, 0, 0);
    EXPECT_TRUE(checks.LowerSystemsUnracked(3));
    EXPECT_TRUE(checks.LowerSystemsUnracked(1));
}

TEST_F(RowRequestChecksTest, UserMicroValuesReplaceTheColumns) {
    System(1).sourceRow = 1;
    System(2).sourceRow = 1;
    System(3).sourceRow = NoSourceRow;
    // With this value set, the checks take their values from the override record instead of the
    // option columns.
    state.overrideSwitch = 4;
    // Returns a reference, so that the tests can assign through it straight into the record.
    auto overrideByte = [this](int k) -> std::uint8_t& {
        return state.overrideRecord[64 + static_cast<std::size_t>(k)];
    };
    overrideByte(overridebyte::ClashExempt) = 1;
    EXPECT_TRUE(checks.AnyRowExempt());
    // The racking columns of row 1 are still 0, so the refusal can only come from the override.
    // The direction alone has the same effect below.
    overrideByte(overridebyte::RackingNeedles) = 3;
    EXPECT_FALSE(checks.LowerSystemsUnracked(2));
    overrideByte(overridebyte::RackingNeedles) = 0;
    overrideByte(overridebyte::RackingDirection) = 1;
    EXPECT_FALSE(checks.LowerSystemsUnracked(2));
    SetOption(65, 1, 7);
    EXPECT_FALSE(checks.SameArrangementAsOthers(3));
    // The override stands in for the column in every row compared. Row 0 with 0 and row 1 with 7
    // differed before; now both read as 7.
    overrideByte(overridebyte::SystemArrangement) = 7;
    EXPECT_TRUE(checks.SameArrangementAsOthers(3));
}

}  // namespace
}  // namespace pellok
