/*
 * Checks how single row records become machine pages, and how a whole program of records is then
 * run and corrected. The row tests keep tables, parameters and carrier positions in one
 * KnitcadRowsConversion, hand records to a KnitcadRowConverter and read the slot words, select
 * words, yarn masks and entries of the page it fills. Carrier positions and the PAT line carry
 * over from one record to the next, so the order of the Convert calls matters. The program pass
 * tests start from a list of records or from pages made by hand, and check the pages or the status
 * that come out.
 */
#include "compiler/convert/knitcad/KnitcadPageChecks.h"
#include "compiler/convert/knitcad/KnitcadProgramPass.h"
#include "compiler/convert/knitcad/KnitcadRowConverter.h"
#include "compiler/tests/KnitcadFiles.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace compile;
using namespace knitcadtest;

namespace {

// Slot indices for SlotWord and SelectWord. A record with an odd sequence number has its system 1
// in system 2's place, so its front bed is then read at index 3 instead of 2.
constexpr std::size_t Sys1Front = 2;
constexpr std::size_t Sys1Back = 0;
constexpr std::size_t Sys2Front = 3;

// The result is dereferenced unchecked, so pass only a number that has a code, such as 3 or its
// partner 13.
int CodeOfCarrier(int carrier) {
    return *KnitcadCarrierCode(carrier);
}

// The tables, options and carriers of a conversion; the design's row 1 is
// 24 needles with markers at 5 and 20.
struct KnitcadRowsConversion {
    KnitcadTables tables;
    ShimaControlParams params;
    int systems = 2;
    QStringList lines;
    // The callback captures this, so a copied conversion would go on writing into the lines of the
    // object it was copied from. Keep one object for the length of a test.
    KnitcadReport report{.progress = nullptr,
                         .diagnostics = [this](const QString& line) { lines.push_back(line); }};
    KnitcadCarrierPositions positions = KnitcadCarrierPositions::AtStart();
    // Members are initialised in the order of their declaration, so the context has to stay below
    // the four it is built from. Tests still change params afterwards and expect the conversion to
    // see the change.
    KnitcadConversionContext context{tables, params, systems, report};

    KnitcadRowsConversion() {
        std::vector<int> row(24, 1);
        row[4] = 100;
        row[19] = 101;
        Design({row});
        params.SortYarnList = 0;
    }
    // Can be called again to replace the constructor's design. A failed decode is reported but
    // does not end the test, because EXPECT is not fatal.
    void Design(const std::vector<std::vector<int>>& rows) {
        EXPECT_EQ(tables.design.Decode(DesignSection(rows)), KnitcadStatus::Converted);
    }
    void Sets(const std::vector<CarrierSet>& sets) {
        EXPECT_EQ(tables.carrierSets.Decode(CarrierSetSection(sets)), KnitcadStatus::Converted);
    }
};

// A record on PAT line 1 whose system 2 brings no carrier.
KnitcadRowRecord OnLineOne(std::uint32_t sequence, std::uint8_t carrierSet = 0) {
    KnitcadRowRecord record;
    record.Sequence = sequence;
    record.PageNumber = static_cast<std::uint16_t>(sequence);
    record.CourseReset1 = 1;
    record.CarrierSet = carrierSet;
    // Only system 2 is silenced. System 1 takes its carriers from the carrier set or, when
    // carrierSet is 0, follows the carrier it had last.
    record.System(2).YarnMode = 1;
    return record;
}

KnitcadRowRecord Idle(std::uint32_t sequence) {
    KnitcadRowRecord record = OnLineOne(sequence);
    record.CourseReset1 = 0;
    record.System(1).YarnMode = 1;
    return record;
}

// Each expected cam is the action kind followed by the cam code. The mode can change the result
// for the same selection: code 9 gives {2, 102} in mode 0 but {1, 102} in mode 2. 0x49 is 9 with
// bit 6 set and has to give the same cam as 9.
TEST(KnitcadCams, SelectionAndModeGiveActionKindAndCamCode) {
    struct Case {
        int system;
        std::uint8_t mode;
        std::uint8_t code;
        KnitcadCam cam;
    };
    const Case cases[] = {
        {.system = 1, .mode = 0, .code = 9, .cam = {2, 102}},
        {.system = 1, .mode = 0, .code = 0x49, .cam = {2, 102}},  // bit 6 is the line offset
        {.system = 2, .mode = 1, .code = 1, .cam = {2, 4}},
        {.system = 1, .mode = 2, .code = 9, .cam = {1, 102}},
        {.system = 1, .mode = 0, .code = 4, .cam = {1, 3}},
        {.system = 1, .mode = 0, .code = 10, .cam = {0, 0}},
        {.system = 1, .mode = 3, .code = 12, .cam = {1, 4}},
        {.system = 3, .mode = 0, .code = 8, .cam = {1, 2}},
        {.system = 3, .mode = 0, .code = 0x41, .cam = {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.system << " " << int{c.mode} << " " << int{c.code});
        EXPECT_EQ(KnitcadCamOf(c.system, {.CodeByte = c.code, .CamMode = c.mode}), c.cam);
    }
}

// Code 9 would give action kind 2 and cam code 102, but each half is written only when its own
// value is set. ValueA 3 on the front brings action kind 2 and select word 3 * 2 = 6, with the cam
// code left at 0. ValueB 5 on the back brings cam code 102 and select word 5 * 2 = 10, with the
// action kind left at 0.
TEST(KnitcadCams, OnlyASelectValueWritesItsHalf) {
    KnitcadRowsConversion conversion;
    KnitcadRowConverter converter(conversion.context, conversion.positions);
    KnitcadRowRecord record = Idle(2);
    record.System(1).front = {.CodeByte = 9, .ValueB = 0, .ValueA = 3};
    record.System(1).back = {.CodeByte = 9, .ValueB = 5, .ValueA = 0};
    KnitcadWorkPage page;
    ASSERT_EQ(converter.Convert(record, page), KnitcadStatus::Converted);
    EXPECT_EQ(page.SlotWord(KnitcadField::ActionKind, Sys1Front), 2);
    EXPECT_EQ(page.SlotWord(KnitcadField::CamCode, Sys1Front), 0);
    EXPECT_EQ(page.SelectWord(Sys1Front, 0), 6);
    EXPECT_EQ(page.SlotWord(KnitcadField::ActionKind, Sys1Back), 0);
    EXPECT_EQ(page.SlotWord(KnitcadField::CamCode, Sys1Back), 102);
    EXPECT_EQ(page.SelectWord(Sys1Back, 1), 10);
}

// Any rack field that is set builds a new racking, and only a record without one keeps the
// previous. RackZero overrides the amount, so 3 becomes 0, while RackHalf changes the word from
// 0xC1 to 0x81 and leaves the amount at 3.
TEST(KnitcadRacking, RackFieldsGiveTheRackingWord) {
    struct Case {
        const char* name;
        KnitcadRowRecord record;
        KnitcadRacking racking;
    };
    // Applies one setter to a fresh record, so the fields a case does not name keep their
    // defaults.
    const auto with = [](auto set) {
        KnitcadRowRecord record;
        set(record);
        return record;
    };
    // Neither part is zero, so a racking that was kept cannot be mistaken for one that was reset.
    const KnitcadRacking previous{0x1234, 7};
    const Case cases[] = {
        {"nothing set keeps the last", {}, previous},
        {"enabled alone", with([](auto& r) { r.RackEnable = true; }), {0xC0, 0}},
        {"zero", with([](auto& r) { r.RackZero = true, r.RackAmount = 3; }), {0x81, 0}},
        {"rightwards", with([](auto& r) { r.RackDir = 1, r.RackAmount = 3; }), {0xC1, 3}},
        {"rightwards half",
         with([](auto& r) { r.RackDir = 1, r.RackAmount = 3, r.RackHalf = 1; }),
         {0x81, 3}},
        {"leftwards half", with([](auto& r) { r.RackDir = 2, r.RackHalf = 1; }), {0x80, 0}},
        {"an auxiliary value", with([](auto& r) { r.RackAux1 = 1, r.RackAmount = 2; }), {0xC0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KnitcadRacking racking = KnitcadRackingOf(c.record, previous);
        EXPECT_EQ(racking.word, c.racking.word);
        EXPECT_EQ(racking.amount, c.racking.amount);
    }
}

// The set names carrier 3, and its partner 13 steps in when 3 cannot make the move. Carrier 3
// starts at 0 and 13 at 8000, so a move left to needle 5 falls to 13. Standing exactly at 5 is not
// enough for carrier 3 either, but from 60 it can go to 5 itself. Parking replaces the range end
// by the end of the bed, 0 to the left and 8000 to the right.
TEST(KnitcadCarrierMoves, ACarrierGoesToTheRangeEndInTheRowsDirection) {
    struct Case {
        const char* name;
        std::uint32_t sequence;
        bool park;
        std::uint16_t carrier3At;
        int carrier;
        std::uint16_t from;
        std::uint16_t to;
    };
    // Odd sequence numbers move right; system 1 then lies in system 2's
    // place.
    const Case cases[] = {
        {"leftwards", 2, false, 0, 13, 8000, 5},
        {"rightwards", 3, false, 0, 3, 0, 20},
        {"parked leftwards", 2, true, 0, 13, 8000, 0},
        {"parked rightwards", 3, true, 0, 3, 0, 8000},
        {"at a leftward target", 2, false, 5, 13, 8000, 5},
        {"right of a leftward target", 2, false, 60, 3, 60, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnitcadRowsConversion conversion;
        conversion.Sets({{1, {{1, 3, 0}}}});
        conversion.positions[CodeOfCarrier(3)] = c.carrier3At;
        KnitcadRowConverter converter(conversion.context, conversion.positions);
        KnitcadRowRecord record = OnLineOne(c.sequence, 1);
        record.ParkCarriers = c.park;
        KnitcadWorkPage page;
        ASSERT_EQ(converter.Convert(record, page), KnitcadStatus::Converted);
        const int system = c.sequence % 2 == 1 ? 2 : 1;
        const int code = CodeOfCarrier(c.carrier);
        // The start entry comes before the end entry, and the comparison is of the whole list, so
        // an extra entry for the partner would fail too.
        EXPECT_EQ(page.Entries(),
                  (std::vector<tagIntarsiaTick>{{KnitcadEntry::Code(system, code, true), c.from},
                                                {KnitcadEntry::Code(system, code, false), c.to}}));
        EXPECT_EQ(page.YarnMask(system), KnitcadCarrierBit(code));
        // The converter has to write the end of the move back, because the next record's choice
        // between the partners depends on it.
        EXPECT_EQ(conversion.positions[code], c.to);
    }
}

// The set lists carrier 3 in both of its groups, one for each range. Only one move may remain on
// the page: 5 to 2 for the ranges, since 2 lies further left than 10, and 5 to 0 when parked.
TEST(KnitcadCarrierMoves, ACarrierInBothGroupsKeepsTheMoveThatReachesFurther) {
    struct Case {
        const char* name;
        bool park;
        std::uint16_t to;
    };
    // Moving left over ranges [10, 20] and [2, 5]: carrier 3 at 5 leaves the
    // first to 13 and takes the second. Parked, both go to 0 and the earlier
    // move stays.
    for (const Case& c : {Case{"to the ranges", false, 2}, Case{"parked", true, 0}}) {
        SCOPED_TRACE(c.name);
        KnitcadRowsConversion conversion;
        std::vector<int> row(30, 1);
        // Indices 1, 4, 9 and 19 are needles 2, 5, 10 and 20, the ends of the two ranges.
        row[1] = row[4] = row[9] = row[19] = 100;
        conversion.Design({row});
        conversion.Sets({{1, {{1, 3, 0}, {1, 3, 0}}}});
        conversion.positions[CodeOfCarrier(3)] = 5;
        KnitcadRowConverter converter(conversion.context, conversion.positions);
        KnitcadRowRecord record = OnLineOne(2, 1);
        record.ParkCarriers = c.park;
        KnitcadWorkPage page;
        ASSERT_EQ(converter.Convert(record, page), KnitcadStatus::Converted);
        const int three = CodeOfCarrier(3);
        EXPECT_EQ(page.Entries(),
                  (std::vector<tagIntarsiaTick>{{KnitcadEntry::Code(1, three, true), 5},
                                                {KnitcadEntry::Code(1, three, false), c.to}}));
        EXPECT_EQ(conversion.positions[three], c.to);
        // Carrier 13 must still stand at its starting place, since the move it was given for the
        // first range was dropped. A changed position here would mislead the records that follow.
        EXPECT_EQ(conversion.positions[CodeOfCarrier(13)], 8000);
    }
}

// Different causes can share a status: a full carrier list and a line beyond the design both give
// YarnStopError. The diagnostic line tells them apart, so it is checked for every case.
TEST(KnitcadCarrierMoves, MovesThatCannotBePlacedFail) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> design;
        std::vector<CarrierSet> sets;
        std::uint16_t line;
        std::uint8_t carrierSet;
        KnitcadStatus status;
    };
    std::vector<int> elevenRanges(50, 1);
    std::vector<CarrierSetEntry> eleven;
    // Builds eleven ranges of three needles with one blank needle between them. For k = 0 the
    // markers are on needles 1 and 3, for k = 10 on 41 and 43, which still fits the 50 needles.
    // The entries alternate between carriers 1 and 2.
    for (std::size_t k = 0; k < 11; ++k) {
        elevenRanges[4 * k] = 100;
        elevenRanges[4 * k + 2] = 101;
        eleven.push_back({1, 1 + static_cast<int>(k % 2), 0});
    }
    const Case cases[] = {
        {"a full carrier list", {elevenRanges}, {{1, eleven}}, 1, 1, KnitcadStatus::YarnStopError},
        {"a line beyond the design",
         {MarkedRow(10)},
         {{1, {{1, 3, 0}}}},
         3,
         1,
         KnitcadStatus::YarnStopError},
        {"a carrier above 8",
         {MarkedRow(10)},
         {{1, {{1, 9, 0}}}},
         1,
         1,
         KnitcadStatus::CarrierSetError},
        {"no carrier to follow",
         {{1, 100, 1, 101, 1, 100, 1, 101}},
         {},
         1,
         0,
         KnitcadStatus::OtherError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnitcadRowsConversion conversion;
        conversion.Design(c.design);
        conversion.Sets(c.sets);
        KnitcadRowConverter converter(conversion.context, conversion.positions);
        KnitcadRowRecord record = OnLineOne(2, c.carrierSet);
        record.CourseReset1 = c.line;
        KnitcadWorkPage page;
        EXPECT_EQ(converter.Convert(record, page), c.status);
        // The name is compared as a string_view, because == on two char pointers would compare
        // addresses instead of text.
        EXPECT_EQ(conversion.lines.contains(u"纱嘴停放点错误"_qs),
                  std::string_view(c.name) == "a line beyond the design");
    }
}

// The first record moves left and so gives the work to 14, the partner of carrier 4, which ends at
// 5. The second has carrier set 0 and must use 14 again, not 4.
TEST(KnitcadCarrierMoves, ASystemWithoutCarrierSetFollowsItsLastCarrier) {
    KnitcadRowsConversion conversion;
    conversion.Sets({{1, {{1, 4, 0}}}});
    KnitcadRowConverter converter(conversion.context, conversion.positions);
    KnitcadWorkPage page;
    ASSERT_EQ(converter.Convert(OnLineOne(2, 1), page), KnitcadStatus::Converted);
    ASSERT_EQ(converter.Convert(OnLineOne(4), page), KnitcadStatus::Converted);
    const int code = CodeOfCarrier(14);
    EXPECT_EQ(page.YarnMask(1), KnitcadCarrierBit(code));
    // Carrier 14 already stands at 5, the target of this leftward row, so the expected entries
    // span the range from 20 to 5 instead of starting where it stands. They also show that
    // converting into a used page replaces its old entries.
    EXPECT_EQ(page.Entries(),
              (std::vector<tagIntarsiaTick>{{KnitcadEntry::Code(1, code, true), 20},
                                            {KnitcadEntry::Code(1, code, false), 5}}));
}

TEST(KnitcadRows, PatLinesCountOnFromRecordToRecord) {
    KnitcadRowsConversion conversion;
    conversion.Design({MarkedRow(10), MarkedRow(10), MarkedRow(10), MarkedRow(10)});
    KnitcadRowConverter converter(conversion.context, conversion.positions);
    KnitcadWorkPage page;
    KnitcadRowRecord first = Idle(2);
    first.CourseReset1 = 2;
    first.System(1).front.CodeByte = 0x40;
    ASSERT_EQ(converter.Convert(first, page), KnitcadStatus::Converted);
    EXPECT_EQ(page.SlotWord(KnitcadField::PatLine, Sys1Front), 3);
    KnitcadRowRecord next = Idle(4);
    next.System(1).front.CourseStep = 2;
    next.System(2).front.CourseStep = -1;
    ASSERT_EQ(converter.Convert(next, page), KnitcadStatus::Converted);
    EXPECT_EQ(page.SlotWord(KnitcadField::PatLine, Sys1Front), 4);
    EXPECT_EQ(page.SlotWord(KnitcadField::PatLine, Sys2Front), 3);
}

// The whole of system 1 has to change place, its offset as well as its action kind, so the test
// also checks that system 1's own slot and offset stay 0.
TEST(KnitcadRows, AnOddRecordPutsSystemOneInSystemTwosPlace) {
    KnitcadRowsConversion conversion;
    KnitcadRowConverter converter(conversion.context, conversion.positions);
    KnitcadRowRecord record = Idle(1);
    record.System(1).front = {.CodeByte = 0, .ValueB = 1, .ValueA = 1};
    record.System(1).SideShift = 2;
    record.RackDir = 1;
    record.RackAmount = 3;
    KnitcadWorkPage page;
    ASSERT_EQ(converter.Convert(record, page), KnitcadStatus::Converted);
    EXPECT_EQ(page.SlotWord(KnitcadField::ActionKind, Sys2Front), 1);
    EXPECT_EQ(page.SlotWord(KnitcadField::ActionKind, Sys1Front), 0);
    EXPECT_EQ(page.Word(KnitcadField::Racking), 0xC1);
    // Front offset amount + 1 for racking 0xC1, now system 2's.
    EXPECT_EQ(page.Offset(2, true), 4);
    EXPECT_EQ(page.Offset(1, true), 0);
    // Reads the same 4 as a raw word, which fixes where in the page the front offset of system 2
    // is stored.
    EXPECT_EQ(page.Word(KnitcadField::Offsets + 2), 4);
}

// Pages alternate in direction, so taking out a single one would turn all the pages behind it
// round. Two neighbouring empty pages go together and an odd one stays: KEEEK becomes KEK, and the
// lone E in KEEKEK is kept.
TEST(KnitcadProgramPass, EmptyPagesGoInPairs) {
    struct Case {
        std::string_view pages;
        std::string_view kept;
    };
    for (const Case& c : {Case{"KEEKEK", "KKEK"}, Case{"KEEEK", "KEK"}, Case{"EEKE", "KE"}}) {
        SCOPED_TRACE(c.pages);
        std::vector<KnitcadWorkPage> pages;
        for (const char kind : c.pages) {
            KnitcadWorkPage& page = pages.emplace_back();
            // A yarn mask on one system is enough to make a page knit; with a mask of 0 the fresh
            // page counts as empty.
            page.SetYarnMask(2, kind == 'K' ? 1 : 0);
        }
        RemoveEmptyPagePairs(pages);
        std::string kept;
        for (const KnitcadWorkPage& page : pages) {
            kept += page.Knits() ? 'K' : 'E';
        }
        EXPECT_EQ(kept, c.kept);
    }
}

// The single page is page 1 and runs to the right, and the carrier stands at 20 before it. Going
// from 30 to 40 passes, since a start beyond 20 is allowed. Going from 30 to 10 runs against the
// page, and starting at 10 lies behind the carrier. Carrier 18 is exempt from the direction rule.
TEST(KnitcadProgramPass, ACarrierMustMoveWithItsPage) {
    struct Case {
        const char* name;
        int carrier;
        std::uint16_t from;
        std::uint16_t to;
        KnitcadStatus status;
    };
    const Case cases[] = {
        {"right", 2, 30, 40, KnitcadStatus::Converted},
        {"left on a rightward page", 2, 30, 10, KnitcadStatus::YarnStopError},
        {"from left of where it stood", 2, 10, 40, KnitcadStatus::YarnStopError},
        {"carrier 18 left", 18, 30, 10, KnitcadStatus::Converted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<KnitcadWorkPage> pages(1);
        const int code = CodeOfCarrier(c.carrier);
        pages[0].SetEntries({{KnitcadEntry::Code(1, code, true), c.from},
                             {KnitcadEntry::Code(1, code, false), c.to}});
        KnitcadCarrierPositions start;
        start[code] = 20;
        EXPECT_EQ(CheckCarrierDirections(pages, start, {}, false), c.status);
    }
    // A start entry without an end entry for the same carrier is refused as well.
    std::vector<KnitcadWorkPage> noEnd(1);
    noEnd[0].SetEntries({{KnitcadEntry::Code(1, 1, true), 10}});
    EXPECT_EQ(CheckCarrierDirections(noEnd, {}, {}, false), KnitcadStatus::YarnStopError);
}

// Two records: the second, moving left, parks carrier 18 (carrier 8 stands
// at the left end, so its partner takes the move).
struct Carrier18Program : KnitcadRowsConversion {
    std::vector<KnitcadRowRecord> records;

    Carrier18Program() {
        Sets({{1, {{1, 8, 0}}}});
        params.EnableYarn18 = 1;
        params.CheckYarnPosition = 0;
        KnitcadRowRecord parks = OnLineOne(2, 1);
        parks.ParkCarriers = true;
        parks.System(1).front = {.CodeByte = 0, .ValueB = 1, .ValueA = 1};
        // The sequence number stays even, so the record still moves left after three idle records
        // are put before it. Its page is the fourth, at index 3, unless the pass inserts one.
        parks.Sequence = 4;
        // The first two pages of a program without comb select fixed needles.
        records = {Idle(1), Idle(2), Idle(3), parks};
    }
};

// Carrier 3 takes over from 18, but it stands at the left and the row needs it at the right. The
// pass therefore adds a page at index 3 that takes it from 5 to 8000, and the record's own page
// moves to index 4, where the carrier comes back from 8000 to 5.
TEST(KnitcadProgramPass, AReplacedCarrier18IsBroughtDownByAPassOfItsOwn) {
    Carrier18Program program;
    program.params.ReplacYarn18 = 3;
    KnitcadProgramPass pass(program.context);
    ASSERT_EQ(pass.Run(program.records, program.positions), KnitcadStatus::Converted);
    const std::vector<KnitcadWorkPage>& pages = pass.Pages();
    ASSERT_EQ(pages.size(), 5u);
    const int three = CodeOfCarrier(3);
    const KnitcadWorkPage& down = pages[3];
    // The one range of line 1 ends at 5 moving left.
    EXPECT_EQ(down.Entries(),
              (std::vector<tagIntarsiaTick>{{KnitcadEntry::Code(1, three, false), 8000},
                                            {KnitcadEntry::Code(1, three, true), 5}}));
    EXPECT_EQ(down.YarnMask(1), KnitcadCarrierBit(three));
    EXPECT_EQ(down.Dword(KnitcadField::ParkYarns), 0u);
    const KnitcadWorkPage& page = pages[4];
    EXPECT_EQ(page.Entries(),
              (std::vector<tagIntarsiaTick>{{KnitcadEntry::Code(1, three, true), 8000},
                                            {KnitcadEntry::Code(1, three, false), 5}}));
    EXPECT_EQ(page.YarnMask(1), KnitcadCarrierBit(three));
    // The record asked for parking, yet the replacement ends at needle 5 instead of 0 and is not
    // marked as parked.
    EXPECT_EQ(page.Dword(KnitcadField::ParkYarns), 0u);
}

// With carrier 18 disabled its page stays in the program but loses the yarn, the entries and the
// needle selection, so it no longer knits. With it enabled, a replacement number of 9 makes the
// whole run fail.
TEST(KnitcadProgramPass, Carrier18IsDroppedOrItsReplacementRefused) {
    Carrier18Program program;
    program.params.EnableYarn18 = 0;
    KnitcadProgramPass dropping(program.context);
    ASSERT_EQ(dropping.Run(program.records, program.positions), KnitcadStatus::Converted);
    const KnitcadWorkPage& idle = dropping.Pages()[3];
    EXPECT_EQ(idle.YarnMask(1), 0u);
    EXPECT_TRUE(idle.Entries().empty());
    EXPECT_EQ(idle.SlotWord(KnitcadField::ActionKind, Sys1Front), 0);
    EXPECT_EQ(idle.SelectWord(Sys1Front, 0), 0);
    EXPECT_FALSE(idle.Knits());

    program.params.EnableYarn18 = 1;
    program.params.ReplacYarn18 = 9;
    KnitcadProgramPass refusing(program.context);
    EXPECT_EQ(refusing.Run(program.records, program.positions), KnitcadStatus::SplitYarnError);
}

// An empty record list is an error of its own and does not give an empty program.
TEST(KnitcadProgramPass, NoRecordsIsAnOpenFileError) {
    KnitcadRowsConversion conversion;
    KnitcadProgramPass pass(conversion.context);
    EXPECT_EQ(pass.Run({}, conversion.positions), KnitcadStatus::OpenFileError);
}

}  // namespace
