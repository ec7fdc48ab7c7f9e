#include "cntcompiler/routine/JacquardRows.h"

#include "cntcompiler/engine/tests/EngineFixture.h"
#include "cntcompiler/tests/RecordingSink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellok {
namespace {

using test::Bytes;
using JacquardRowsEntry = JacquardCarrierEntry;
using Fault = JacquardCarrierRecord::Fault;

constexpr std::uint8_t EntriesEnd = 0x99;

// A carrier file of 16 side bytes and the records given, each padded to 256 bytes.
Bytes JacquardRowsCarrierFile(const std::vector<Bytes>& records) {
    Bytes file(JacquardCarrierRecord::HeadBytes);
    for (const Bytes& record : records) {
        Bytes padded = record;
        padded.resize(JacquardCarrierRecord::RecordBytes);
        file.insert(file.end(), padded.begin(), padded.end());
    }
    return file;
}

CarrierSideTable Sides(std::initializer_list<std::pair<int, char>> sides) {
    CarrierSideTable table{};
    for (const auto& [carrier, side] : sides) {
        table[static_cast<std::size_t>(carrier - 1)] = static_cast<std::uint8_t>(side);
    }
    return table;
}

TEST(JacquardCarrierRecord, EntriesTakeTheSystemOfTheirPlaceAndTheirDoublingCarriers) {
    const CarrierSideTable sides = Sides({{1, 'L'}, {3, 'L'}, {5, 'L'}, {6, 'R'}});
    struct Case {
        std::string what;
        Bytes record;
        bool singleSystem = false;
        std::vector<JacquardRowsEntry> entries;
    };
    const Case cases[] = {
        {.what = "systems 1 to 3 in each half group; system 4 counts for nothing",
         .record = {0x13, 0x25, 0x93, 0x16, 0x31},
         .entries = {{1, 1, 3}, {2, 2, 5}, {3, 9, 3}, {1, 3, 1}}},
        {.what = "one system for every entry",
         .record = {0x13, 0x25},
         .singleSystem = true,
         .entries = {{1, 1, 3}, {1, 2, 5}}},
        {.what = "a pair after the marker doubles every entry of its carrier",
         .record = {0x13, 0x25, 0x33, 0, EntriesEnd, 0x35},
         .entries = {{1, 1, 0x53}, {2, 2, 5}, {3, 3, 0x53}}},
        {.what = "a carrier paired with itself, or beyond 8, changes nothing",
         .record = {0x13, EntriesEnd, 0x33, 0, 0x39, 0xA3},
         .entries = {{1, 1, 3}}},
        {.what = "a marker in a system-4 byte is not seen",
         .record = {0x13, 0, 0, EntriesEnd, 0x35},
         .entries = {{1, 1, 3}, {1, 3, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto loaded = JacquardCarrierRecord::Load(JacquardRowsCarrierFile({{}, c.record}), 2,
                                                        c.singleSystem, sides);
        EXPECT_EQ(loaded.fault, Fault::None);
        EXPECT_EQ(loaded.entries, c.entries);
    }
}

TEST(JacquardCarrierRecord, RecordsThatGiveNoColourToKnitAreRefused) {
    const CarrierSideTable sides = Sides({{3, 'L'}, {5, 'R'}});
    // 41 bytes: 31 entries and the ten system-4 bytes among them.
    Bytes thirtyOne(41, 0x13);
    for (std::size_t at = 3; at < thirtyOne.size(); at += 4) {
        thirtyOne[at] = 0;
    }
    Bytes thirty = thirtyOne;
    thirty.back() = 0;
    struct Case {
        std::string what;
        Bytes file;
        int record;
        Fault fault;
    };
    const Case cases[] = {
        {"record 0", JacquardRowsCarrierFile({{0x13}}), 0, Fault::NoEntry},
        {"a record past the file's end", JacquardRowsCarrierFile({{0x13}}), 2, Fault::NoEntry},
        {"the marker first", JacquardRowsCarrierFile({{EntriesEnd, 0x33}}), 1, Fault::NoEntry},
        {"a doubling carrier on the other side",
         JacquardRowsCarrierFile({{0x13, EntriesEnd, 0x35}}), 1, Fault::DoubledAcrossSides},
        {"backing entries only", JacquardRowsCarrierFile({{0x93, 0x93}}), 1, Fault::OnlyBacking},
        {"31 entries", JacquardRowsCarrierFile({thirtyOne}), 1, Fault::TooManyEntries},
        {"30 entries", JacquardRowsCarrierFile({thirty}), 1, Fault::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JacquardCarrierRecord::Load(c.file, c.record, false, sides).fault, c.fault);
    }
}

TEST(JacquardCarrierRecord, AShortFileReadsZerosForTheMissingBytes) {
    Bytes file = JacquardRowsCarrierFile({{0x13, 0x25}});
    file.resize(JacquardCarrierRecord::HeadBytes + 1);
    const auto loaded = JacquardCarrierRecord::Load(file, 1, false, Sides({}));
    EXPECT_EQ(loaded.entries, (std::vector<JacquardRowsEntry>{{1, 1, 3}}));
}

// Entries knitting colours 1, 2 and 3 with carriers 1, 2 and 3.
std::vector<JacquardRowsEntry> ThreeColours() {
    return {{1, 1, 1}, {1, 2, 2}, {1, 3, 3}};
}

// What the row's passes use: the slot colours, and the colours' order positions.
struct Slots {
    Bytes colours;
    Bytes order;  // of colours 1 to 3
    bool operator==(const Slots&) const = default;
};

// Selects the slots of a row as the jacquard rows do and walks its passes.
Slots KnitRow(JacquardRotation& rotation, const JacquardRotation::Configuration& row,
              const std::vector<JacquardRowsEntry>& entries, int colours) {
    const bool reload = !rotation.Continues(row);
    if (reload) {
        rotation.Reload(entries, row);
    } else {
        rotation.Repeat();
    }
    rotation.SelectSlots(colours, reload, row.modifier);
    const auto slotColours = rotation.SlotColours(colours);
    Slots taken{Bytes(slotColours.begin(), slotColours.end()), {}};
    for (std::uint8_t colour = 1; colour <= 3; ++colour) {
        taken.order.push_back(rotation.ColourOrder()[colour]);
    }
    for (int pass = 0; pass < colours; ++pass) {
        rotation.Advance();
    }
    return taken;
}

TEST(JacquardRotation, RowsOfOneConfigurationGoOnThroughTheEntries) {
    JacquardRotation rotation;
    const JacquardRotation::Configuration row{.kind = 21, .modifier = 2, .record = 1};
    EXPECT_EQ(KnitRow(rotation, row, ThreeColours(), 2), (Slots{{1, 2}, {0, 1, 0}}));
    EXPECT_EQ(rotation.SameRows(), 0);
    // The window moved to carriers the row before did not all use: the
    // order is taken afresh from the slots.
    EXPECT_EQ(KnitRow(rotation, row, ThreeColours(), 2), (Slots{{3, 1}, {1, 0, 0}}));
    EXPECT_EQ(rotation.SameRows(), 1);
    EXPECT_EQ(KnitRow(rotation, row, ThreeColours(), 2), (Slots{{2, 3}, {0, 0, 1}}));
    EXPECT_EQ(rotation.SameRows(), 2);
}

TEST(JacquardRotation, TheSameCarriersKeepTheirColoursOrderUnlessTheModifierAsks) {
    // Colours 1 and 3 share carrier 1.
    const std::vector<JacquardRowsEntry> shared{{1, 1, 1}, {1, 2, 2}, {1, 3, 1}};
    struct Case {
        int modifier;
        Bytes secondOrder;
    };
    const Case cases[] = {
        {2, {0, 1, 0}},    // colour 3 takes the order colour 1 had with carrier 1
        {6, {1, 0, 0}},    // rebuilt: colour 3 in slot 0, colour 1 in slot 1
        {106, {1, 0, 0}},  // so is the mirrored form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modifier);
        JacquardRotation rotation;
        const JacquardRotation::Configuration row{.kind = 21, .modifier = c.modifier, .record = 1};
        EXPECT_EQ(KnitRow(rotation, row, shared, 2).order, (Bytes{0, 1, 0}));
        EXPECT_EQ(KnitRow(rotation, row, shared, 2), (Slots{{3, 1}, c.secondOrder}));
    }
}

TEST(JacquardRotation, ANewRecordGoesOnCountingAndANewKindStartsAgain) {
    JacquardRotation rotation;
    const JacquardRotation::Configuration first{.kind = 21, .modifier = 2, .record = 1};
    KnitRow(rotation, first, ThreeColours(), 2);
    KnitRow(rotation, first, ThreeColours(), 2);
    ASSERT_EQ(rotation.SameRows(), 1);

    JacquardRotation::Configuration next = first;
    next.record = 2;
    EXPECT_FALSE(rotation.Continues(next));
    EXPECT_EQ(KnitRow(rotation, next, ThreeColours(), 2).colours, (Bytes{1, 2}));  // reloaded
    EXPECT_EQ(rotation.SameRows(), 2);

    next.modifier = 3;
    KnitRow(rotation, next, ThreeColours(), 2);
    EXPECT_EQ(rotation.SameRows(), 0);
    next.kind = 31;
    KnitRow(rotation, next, ThreeColours(), 3);
    EXPECT_EQ(rotation.SameRows(), 0);
}

TEST(JacquardRotation, BackingEntriesTakeNoSlotAndShortListsServeSeveral) {
    JacquardRotation rotation;
    const std::vector<JacquardRowsEntry> entries{{1, 9, 4}, {1, 1, 1}, {1, 2, 2}};
    const JacquardRotation::Configuration row{.kind = 31, .modifier = 2, .record = 1};
    EXPECT_EQ(KnitRow(rotation, row, entries, 3).colours, (Bytes{1, 2, 1}));
}

TEST(JacquardRows, BackingRowsTuckTheJacquardNeedlesByBackMode) {
    // Needles 1 and 3 lie outside the jacquard (colour 0 and 16).
    const Bytes intarsia{1, 0, 2, 16, 1, 1};
    struct Case {
        int mode;
        int parity;
        Bytes backing;
    };
    const Case cases[] = {
        {2, 0, {14, 0, 14, 0, 14, 14}}, {3, 1, {4, 0, 0, 0, 4, 0}}, {3, 0, {0, 0, 4, 0, 0, 4}},
        {4, 1, {5, 0, 0, 0, 5, 0}},     {5, 0, {4, 0, 4, 0, 4, 4}}, {6, 1, {5, 0, 5, 0, 5, 5}},
        {7, 0, {4, 0, 4, 0, 4, 5}},     {7, 1, {5, 0, 5, 0, 5, 4}}, {1, 0, {4, 0, 4, 0, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + "/" + std::to_string(c.parity));
        EXPECT_EQ(JacquardRows::BackingRow(intarsia, c.mode, c.parity), c.backing);
    }
}

// A jacquard sub-row of eight jersey needles, colours 1 and 2 alternating,
// compiled by the jacquard rows over the engine's in-memory files.
class JacquardRowsTest : public test::EngineFixture {
protected:
    static constexpr int Width = 8;
    static constexpr int Carrier = 3;
    static constexpr int RecordColumn = 56;
    static constexpr int BackModeColumn = 104;

    JacquardRowsTest() {
        state.usedWidth = Width;
        state.carrierSide[Carrier - 1] = 'L';
        for (std::uint32_t x = 0; x < Width; ++x) {
            intarsia.Set(x, Row, static_cast<std::uint8_t>(1 + x % 2));
        }
        packedIntarsia = intarsia.Packed();
        options.Set(RecordColumn, Row, 1);
    }

    bool Build(const Bytes& record, int backMode, int modifier = 2) {
        options.Set(BackModeColumn, Row, static_cast<std::uint8_t>(backMode));
        RefreshOptions();
        carrierFile = JacquardRowsCarrierFile({record});
        const JacquardInputs inputs{.intarsia = &*packedIntarsia, .carrierFile = carrierFile};
        JacquardRows rows(engine, inputs, messages, failures);
        return BuildWith(rows, modifier);
    }

    bool BuildWith(JacquardRows& rows, int modifier) {
        return rows.Build({.row = Row,
                           .kind = 21,
                           .modifier = modifier,
                           .colours = colours,
                           .unsubstituted = colours});
    }

    // The PAT lines that the sub-row adds.
    std::vector<Bytes> LinesOf(JacquardRows& rows, int modifier) {
        const int before = engine.Lines().Count();
        EXPECT_TRUE(BuildWith(rows, modifier)) << sink.texts.join(u'\n').toStdString();
        std::vector<Bytes> lines;
        for (int line = before + 1; line <= engine.Lines().Count(); ++line) {
            lines.push_back(PatLine(line, Width));
        }
        return lines;
    }

    // The system area of the page that holds PAT line `line` on its front.
    std::optional<cntfile::tagPellokCntSystemArea> AreaOfLine(int line) const {
        for (int page = 1; page <= PagesWritten(); ++page) {
            for (const auto& area : Page(page).systems) {
                if (area.front.patLine == line) {
                    return area;
                }
            }
        }
        return std::nullopt;
    }

    test::TestBitmap intarsia{Width, 8};
    std::optional<PackedBitmap> packedIntarsia;
    Bytes carrierFile;
    Bytes colours = Bytes(Width, 1);
    test::RecordingSink sink;
    ProgramMessages messages{sink, false};
    OutputFiles outputs;
    WriteFailures failures{messages, engine, outputs};
};

TEST_F(JacquardRowsTest, BackModeSevenBacksTwiceWithFrontAndBackTucksExchanged) {
    // Colours 1 and 2, then a backing entry, all with carrier 3 on system 1.
    const Bytes record{0x13, 0, 0, 0, 0x23, 0, 0, 0, 0x93};
    ASSERT_TRUE(Build(record, 7)) << sink.texts.join(u'\n').toStdString();
    ASSERT_TRUE(engine.Arrangement().FlushPendingPages());
    // Two lines for each colour pass, one for each backing pass.
    ASSERT_EQ(state.patLineCount, 6);
    const Bytes alternate{4, 5, 4, 5, 4, 5, 4, 5};
    EXPECT_EQ(PatLine(5, Width), alternate);
    EXPECT_EQ(PatLine(6, Width), alternate);

    // The first pass tucks needle 0 on the back (its code 4), the second on the front.
    const auto first = AreaOfLine(5);
    const auto second = AreaOfLine(6);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->back.selectWord1, 1U << 4);
    EXPECT_EQ(first->front.selectWord1, 1U << 5);
    EXPECT_EQ(second->front.selectWord1, 1U << 4);
    EXPECT_EQ(second->back.selectWord1, 1U << 5);
}

TEST_F(JacquardRowsTest, OtherBackModesBackOnceAndModeZeroNotAtAll) {
    const Bytes record{0x13, 0, 0, 0, 0x93, 0, 0, 0, 0x23};
    for (const auto& [mode, lines] : {std::pair{5, 5}, std::pair{0, 4}}) {
        SCOPED_TRACE(mode);
        state.patLineCount = 0;
        pat.clear();
        patDevice.seek(0);
        ASSERT_TRUE(Build(record, mode));
        EXPECT_EQ(state.patLineCount, lines);
    }
}

// A back mode expects one backing entry among the entries a row visits;
// with none or with two, the row still knits each of its colours once.
TEST_F(JacquardRowsTest, EveryColourKnitsOnceWhateverBackingEntriesTheRowMeets) {
    struct Case {
        std::string what;
        Bytes record;
        int lines;
    };
    const Case cases[] = {
        {"no backing entry: two colour passes", {0x13, 0, 0, 0, 0x23}, 4},
        {"two backing entries: both, and both colours",
         {0x13, 0, 0, 0, 0x93, 0, 0, 0, 0x93, 0, 0, 0, 0x23},
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.patLineCount = 0;
        ASSERT_TRUE(Build(c.record, 5));
        EXPECT_EQ(state.patLineCount, c.lines);
    }
}

TEST_F(JacquardRowsTest, TheMarkPassKnitsTheNeedlesTheColourPassesMarked) {
    // Colour 1 at both ends: its pass floats over needles 1 to 6, tucked on
    // the back at needle 3 and marked there for a drop (colour 17).
    for (std::uint32_t x = 0; x < Width; ++x) {
        intarsia.Set(x, Row, x == 0 || x == Width - 1 ? 1 : 2);
    }
    packedIntarsia = intarsia.Packed();
    settings.tuckDistance = 4;
    settings.tuckInterval = 4;
    settings.tuckMode = 3;
    const Bytes record{0x13, 0, 0, 0, 0x23};
    const Bytes tuck{0, 0, 0, 5, 0, 0, 0, 0};
    for (const auto& [modifier, lines] : {std::pair{1, 5}, std::pair{101, 4}}) {
        SCOPED_TRACE(modifier);
        const int before = engine.Lines().Count();
        ASSERT_TRUE(Build(record, 0, modifier));
        ASSERT_EQ(engine.Lines().Count() - before, lines);
        EXPECT_EQ(PatLine(before + 2, Width), tuck);  // the back line of colour 1's pass
    }
    EXPECT_EQ(PatLine(5, Width), (Bytes{0, 0, 0, 4, 0, 0, 0, 0}));  // modifier 1 drops it
}

// The rows kept from one sub-row to the next read a sub-row that changes
// only its backing kinds, drawn or given by the modifier, as rows made for
// it alone read it.
TEST_F(JacquardRowsTest, ARowThatChangesOnlyItsBackingKindsIsReadAgain) {
    const Bytes record{0x13, 0, 0, 0, 0x23};
    test::TestBitmap drawn{Width, 8};
    std::optional<PackedBitmap> drawnKinds = drawn.Packed();
    carrierFile = JacquardRowsCarrierFile({record});
    RefreshOptions();
    const JacquardInputs inputs{
        .intarsia = &*packedIntarsia, .jacquard = &*drawnKinds, .carrierFile = carrierFile};
    struct Case {
        std::string what;
        std::uint8_t drawnKind;
        int modifier;
    };
    const Case cases[] = {
        {"another modifier", 0, 1},
        {"a drawn kind", 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        JacquardRows kept(engine, inputs, messages, failures);
        for (std::uint32_t x = 0; x < Width; ++x) {
            drawn.Set(x, Row, 0);
        }
        drawnKinds = drawn.Packed();
        const std::vector<Bytes> first = LinesOf(kept, 2);
        for (std::uint32_t x = 0; x < Width; ++x) {
            drawn.Set(x, Row, c.drawnKind);
        }
        drawnKinds = drawn.Packed();
        const std::vector<Bytes> second = LinesOf(kept, c.modifier);
        JacquardRows fresh(engine, inputs, messages, failures);
        EXPECT_EQ(second, LinesOf(fresh, c.modifier));
        EXPECT_NE(second, first);
    }
}

// Each needle's face stitch follows its own row colour: the left half of
// the row knits on the front (colour 1), the right half on the back (2).
TEST_F(JacquardRowsTest, ARowOfTwoKnitColoursCodesEachNeedleByItsOwn) {
    Action(2).backAction = 1;
    colours = {1, 1, 1, 1, 2, 2, 2, 2};
    ASSERT_TRUE(Build({0x13, 0, 0, 0, 0x23}, 0)) << sink.texts.join(u'\n').toStdString();
    // The front line of colour 1's pass, over needles 0, 2, 4 and 6 of the
    // jacquard: needles 4 and 6 knit on the back.
    EXPECT_EQ(PatLine(1, Width), (Bytes{1, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(JacquardRowsTest, RecordFaultsStopTheRowWithTheirMessage) {
    state.carrierSide[5 - 1] = 'R';
    struct Case {
        std::string what;
        Bytes record;
        QString message;
    };
    const Case cases[] = {
        {"a doubling carrier on the other side",
         {0x13, 0x23, EntriesEnd, 0, 0x35},
         u"4 row wild yarn error!"_qs},
        {"no carrier entry", {EntriesEnd, 0x33}, u"4 row yarn error!"_qs},
        {"backing entries only",
         {0x93, 0x93},
         u"(4 row) jacquard carrier record 1 holds only backing carriers!"_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sink.texts.clear();
        EXPECT_FALSE(Build(c.record, 0));
        EXPECT_EQ(sink.texts, QStringList{c.message});
    }
}

TEST_F(JacquardRowsTest, ACarrierThatCannotTravelFailsTheColourPass) {
    state.carrierSide[Carrier - 1] = 'X';
    EXPECT_FALSE(Build({0x13, 0x23}, 0));
    EXPECT_EQ(sink.texts, (QStringList{u"yarn array error 1..."_qs, u"4 row yarn error!"_qs}));
}

}  // namespace
}  // namespace pellok
