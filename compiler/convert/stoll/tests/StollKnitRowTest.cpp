/*
 * Applies knit rows to a page and checks the ticks, masks, selections and densities written there.
 * A test queues yarn groups and row items as program text, then applies the row for one system and
 * direction at a time. Items and groups are used up from the front as systems take them, while the
 * jacquard line variable JA1 and the carrier states carry over from one call to the next. The
 * order of the calls therefore matters.
 */
#include "compiler/convert/stoll/KnitRowDecoder.h"
#include "compiler/convert/stoll/StollTicks.h"
#include "compiler/convert/stoll/YarnGroups.h"
#include "compiler/tests/StollProgramFixture.h"

#include <gtest/gtest.h>

using namespace compile::stoll;
using stolltest::JacquardLine;
using stolltest::ProgramRun;

namespace {

// Line 10 knits symbol 'B' on needles 10 to 40, line 11 'Y' on 1 to 4 and
// line 12 holds no 'B'.
const QByteArray RunsJacquard = JacquardLine(10, "9.31B", "9.31B") +
                                JacquardLine(11, "4Y36.", "4Y36.") + JacquardLine(12, "40.", "40.");

// Carrier 1 'A' knits 'B', carrier 2 'C' knits 'Y', carrier 11 'D' has no symbol.
struct KnitRowRun : ProgramRun {
    KnitRowRun() : ProgramRun("10 END\n", RunsJacquard) {
        // The letters come first because the Y- statements are matched against them. The '/'
        // separates the two carrier tables, which makes 1=D carrier 11, and JA1=10 points at the
        // first jacquard line.
        Statement("YG:1=A 2=C/1=D; Y-1A:F1B; Y-2A:F1Y; JA1=10");
    }

    // Only fills the queues. The page changes when ApplyKnitRow takes from them.
    void Queue(const char* yarns, const char* row) {
        ParseYarnGroups(QString::fromLatin1(yarns), rows.YarnGroups);
        ParseKnitRow(QString::fromLatin1(row), rows);
    }

    tagCntDataPage2 page;
};

std::vector<tagStollTick> stollKnitRowTicksOf(const tagCntDataPage2& page) {
    std::vector<tagStollTick> ticks;
    for (std::size_t index = 0; index < StollTickCount; ++index) {
        const tagStollTick tick = GetStollTick(page, index);
        // The list ends at its first end mark, or after the last place if it is full.
        if (tick.EndsList()) {
            break;
        }
        ticks.push_back(tick);
    }
    return ticks;
}

constexpr std::uint16_t Start1 = 0xC000;  // system 1, start, carrier index 0
constexpr std::uint16_t End1 = 0x8000;

}  // namespace

TEST(ApplyKnitRow, ACarrierWalksItsRunInTheRowsDirection) {
    for (const bool rightward : {true, false}) {
        KnitRowRun row;
        row.Queue("Y:A;", "S:<1><1>B(12)-A%Y(3.5);");
        row.knitRows.ApplyKnitRow(row.page, 1, rightward);

        const std::uint16_t first = rightward ? 10 : 40;
        const std::uint16_t last = rightward ? 40 : 10;
        EXPECT_EQ(stollKnitRowTicksOf(row.page),
                  (std::vector<tagStollTick>{{.Code = Start1, .Value = first},
                                             {.Code = End1, .Value = last}}))
            << rightward;
        EXPECT_EQ(row.page.GetYarnMask(1), 1u);
        EXPECT_EQ(row.carriers.Carrier(1)->State, CarrierInWork);
    }

    KnitRowRun row;
    row.Queue("Y:A;", "S:<1><1>B(12)-A%Y(3.5);");
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    const tagCntDataPage2& page = row.page;
    EXPECT_EQ(page.GetActionKind(1, true), 1);
    // A selection sets the bit of the symbol's PAT code: 'A' is code 1 and 'Y' code 2, as in the
    // PAT image, and 'B' sets bit 9.
    EXPECT_EQ(page.GetSelectWord(1, true, 1), 1U << 9);
    EXPECT_EQ(page.GetActionKind(1, false), 1);
    EXPECT_EQ(page.GetSelectWord(1, false, 1), 1U << 1);
    EXPECT_EQ(page.GetSelectWord(1, false, 0), 1U << 2) << "the second selection";
    EXPECT_EQ(page.GetCamCode(1, false), 1);
    // A whole density is stored as it stands, while one with a decimal point is stored in
    // hundredths: 3.5 becomes 350.
    EXPECT_EQ(page.GetDensityNo(1, true), 12);
    EXPECT_EQ(page.GetDensityNo(1, false), 350);
    EXPECT_EQ(page.GetPatLine(1, true), 3) << "line 10 is the third from the end";
    EXPECT_EQ(page.GetPatLine(1, false), 3);
    EXPECT_EQ(page.GetRowNo(2, false), 1) << "the rows counted";
    // The first bracket moves JA1 after the row is knitted, here from 10 to 11.
    EXPECT_EQ(row.variables.GetVariable(u"JA1"_qs), 11);
}

TEST(ApplyKnitRow, EachSystemTakesTheNextItemAndGroup) {
    KnitRowRun row;
    // System 1 takes B with carrier 'A' and system 2 takes Y with carrier 'C'. The 1- steps JA1
    // back by one.
    row.Queue("Y:A/C;", "S:<1><1>B/<1-><1>Y;");
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    row.knitRows.ApplyKnitRow(row.page, 2, true);
    EXPECT_EQ(row.page.GetYarnMask(1), 1u);
    EXPECT_EQ(row.page.GetYarnMask(2), 2u);
    EXPECT_EQ(row.page.GetSelectWord(2, true, 1), 1U << 2);
    EXPECT_EQ(row.page.GetPatLine(2, true), 2) << "line 11, where the first item moved JA1";
    EXPECT_EQ(row.page.GetRowNo(2, false), 2);
    EXPECT_EQ(row.variables.GetVariable(u"JA1"_qs), 10) << "one on, one back";
    std::uint16_t last = 0;
    EXPECT_GE(FindTick(row.page, 2, 2, TickFlag::End, &last), 0);
    EXPECT_EQ(last, 4);
}

TEST(ApplyKnitRow, ABracketZeroKnitsWithoutTheYarnGroup) {
    KnitRowRun row;
    // The two items differ only in the second bracket: with 0 the system knits without a carrier,
    // with 1 it takes the group.
    row.Queue("Y:A;", "S:<0><0>B/<0><1>B;");
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    EXPECT_EQ(row.page.GetYarnMask(1), 0u);
    EXPECT_EQ(row.rows.YarnGroups.size(), 1u) << "kept for the next system";
    row.knitRows.ApplyKnitRow(row.page, 2, true);
    EXPECT_EQ(row.page.GetYarnMask(2), 1u);
}

TEST(ApplyKnitRow, OptionsTakeCarriersOutOrHandThemOver) {
    KnitRowRun row;
    // Carriers pair with their own options: '!' belongs to 'A', and 'C' has none and gets 'N'.
    row.Queue("Y:A!=C;", "S:<0><1>B;");
    row.Statement("Y-1A:I>");
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    EXPECT_EQ(row.carriers.Carrier(1)->State, CarrierIdle);
    EXPECT_EQ(row.page.GetDword(StollWord::YarnOutDword), 1u) << "'!' takes carrier 1 out";
    EXPECT_EQ(row.carriers.Carrier(2)->State, CarrierInWork) << "'N' leaves carrier 2 in work";
    EXPECT_EQ(row.page.GetDword(StollWord::IYarnDword), 1u);

    KnitRowRun handOver;
    handOver.Queue("Y:CK;", "S:<0><1>Y;");
    handOver.knitRows.ApplyKnitRow(handOver.page, 2, true);
    EXPECT_EQ(handOver.carriers.Carrier(2)->State, CarrierIdle);
    EXPECT_EQ(handOver.page.GetDword(StollWord::YarnOutDword), 2u);
    EXPECT_EQ(handOver.page.GetWord(StollWord::YarnFlags1), 0x04);
}

TEST(ApplyKnitRow, WithoutItemsTheSlotsStayAsTheyWere) {
    KnitRowRun row;
    // A value no item wrote, so that any overwriting of the slot would show.
    row.page.SetActionKind(1, true, 7);
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    EXPECT_EQ(row.page.GetActionKind(1, true), 7);
    EXPECT_EQ(row.variables.GetVariable(u"JA1"_qs), 10);
}

TEST(ApplyKnitRow, ACarrierWithoutARunGetsNoNeedlePositions) {
    KnitRowRun row;
    row.Statement("JA1=12");
    row.Queue("Y:A=D;", "S:<0><1>B;");
    row.knitRows.ApplyKnitRow(row.page, 1, true);
    EXPECT_EQ(CountTicks(row.page), 0);
    EXPECT_EQ(row.page.GetYarnMask(1), CarrierBitOf(1) | CarrierBitOf(11));
    // A group names its carriers from the right.
    EXPECT_EQ(row.said,
              (QStringList{u"carrier 11 knits no jacquard symbol: it gets no needle positions"_qs,
                           u"no run of 'B' on jacquard line 12: carrier 1 gets no needle "
                           u"positions"_qs}));
}

TEST(ApplyKnitRow, AFullTickListStopsTheConversion) {
    KnitRowRun row;
    // Leaves one free place: the start of the run takes it and its end finds none. System 3 and
    // carrier 5 keep these entries apart from those of the row.
    for (int k = 0; k < 63; ++k) {
        AddTick(row.page, 3, 5, TickFlag::End, 1);
    }
    row.Queue("Y:A;", "S:<0><1>B;");
    try {
        row.knitRows.ApplyKnitRow(row.page, 1, true);
        ADD_FAILURE() << "no room for the end";
    } catch (const StollConversionError& error) {
        EXPECT_EQ(error.Status(), StollStatus::CntNum);
        EXPECT_EQ(error.Reason(), u"add tick err2"_qs);
    }
}
