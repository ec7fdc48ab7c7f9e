/*
 * Checks how the text of an "S:" statement is decoded into item records and bracket texts, and how
 * the parsers below it read needle selections and densities. The row tests hand ParseKnitRow an
 * empty StollRowLists and compare what it queued. In a pair, index 0 is the side before the '-'
 * and index 1 the side behind it.
 */
#include "compiler/convert/stoll/KnitRowDecoder.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace compile::stoll;

namespace compile::stoll {

// GoogleTest finds this function through the namespace of its argument, so it has to stay in
// compile::stoll. Failed comparisons then show the fields by name.
void PrintTo(const tagKnitActInfo2& act, std::ostream* out) {
    const auto pair = [&](const char* name, const tagKnitActInfo2::Pair& p) {
        *out << ' ' << name << " {" << p[0] << ", " << p[1] << '}';
    };
    *out << "step " << act.JacquardStep;
    pair("Kind", act.Kind);
    pair("Select", act.Select);
    pair("Cam", act.Cam);
    pair("Select2", act.Select2);
    pair("Density", act.Density);
    *out << " transfer " << act.TransferRow;
}

}  // namespace compile::stoll

namespace {

// The mask expected for a letter that is no needle symbol, such as 'Q' or 'C' below.
constexpr std::int32_t NoSymbol = static_cast<std::int32_t>(1U << 31);

// Fields a case leaves out keep their defaults, so the comparison also proves that the item sets
// nothing else.
struct ItemCase {
    const char* item;
    tagKnitActInfo2 act;
};

}  // namespace

TEST(KnitRowDecoder, DecodesEachFormOfAnItem) {
    // A selection is a bit mask: '.' is 1, 'A' 2, 'Y' 4 and 'B' 512, so A and B together give 514.
    // A density with a point is multiplied by 100 and cut off, not rounded: 12.5 gives 1250, but
    // 2.3 * 100 falls just below 230 in floating point and gives 229. A whole number such as 13
    // stays as it is.
    const ItemCase cases[] = {
        {.item = "A-B", .act = {.Kind = {1, 1}, .Select = {2, 512}}},
        {.item = "A%.-B",
         .act = {.Kind = {1, 1}, .Select = {2, 512}, .Cam = {1, 0}, .Select2 = {1, 0}}},
        {.item = "0-A", .act = {.Kind = {0, 1}, .Select = {0, 2}}},
        {.item = "AN.", .act = {.Kind = {1, 0}, .Select = {2, 0}}},
        {.item = "N", .act = {}},
        {.item = "Q", .act = {.Select = {NoSymbol, 0}}},  // a mask of bit 31 knits nothing
        {.item = "U^SA(3)",
         .act = {.Kind = {2, 0}, .Select = {2, 0}, .Density = {3, 0}, .TransferRow = 1}},
        {.item = "UVSB", .act = {.Kind = {0, 2}, .Select = {0, 512}, .TransferRow = 1}},
        {.item = "UXSA%B",
         .act = {.Kind = {3, 2},
                 .Select = {514, 0},
                 .Cam = {0, 4},
                 .Select2 = {0, 2},
                 .TransferRow = 1}},
        {.item = "UXSA-B%.",
         .act = {.Kind = {2, 3},
                 .Select = {2, 513},
                 .Cam = {4, 0},
                 .Select2 = {512, 0},
                 .TransferRow = 1}},
        {.item = "$XSA%Y-N%B",
         .act = {.Kind = {3, 0},
                 .Select = {6, 0},
                 .Cam = {0, 4},
                 .Select2 = {0, 2},
                 .TransferRow = 1}},
        {.item = "$XS.%",
         .act = {.Kind = {3, 0},
                 .Select = {1, 0},
                 .Cam = {0, 4},
                 .Select2 = {0, 1},
                 .TransferRow = 1}},
        {.item = "$XS%A-%B", .act = {.Kind = {1, 1}, .Select = {2, 512}, .TransferRow = 1}},
        {.item = "A(12.5)-B(13)",
         .act = {.Kind = {1, 1}, .Select = {2, 512}, .Density = {1250, 13}}},
        {.item = "A(2.3)", .act = {.Kind = {1, 0}, .Select = {2, 0}, .Density = {229, 0}}},
        {.item = "0-A(8)", .act = {.Kind = {0, 1}, .Select = {0, 2}, .Density = {0, 8}}},
        {.item = "<2->A", .act = {.JacquardStep = -2, .Kind = {1, 0}, .Select = {2, 0}}},
        {.item = "<23>A", .act = {.JacquardStep = 2, .Kind = {1, 0}, .Select = {2, 0}}},
    };
    for (const ItemCase& c : cases) {
        StollRowLists lists;
        ParseKnitRow(QStringLiteral("S:%1;").arg(QLatin1StringView(c.item)), lists);
        // Stops the test before front() is called on an empty queue.
        ASSERT_EQ(lists.KnitActs.size(), 1u) << c.item;
        EXPECT_EQ(lists.KnitActs.front(), c.act) << c.item;
    }
}

TEST(KnitRowDecoder, QueuesOneRecordPerItemAndTheBracketsOfBracketedItems) {
    StollRowLists lists;
    // The bracket queue does not run parallel to the records: "<1>A-B" queues "0" for its absent
    // second bracket, "<2><1>B" queues "1", and "C", without brackets, queues none.
    ParseKnitRow(QStringLiteral(" S:<1>A-B/<2><1>B/C; "), lists);
    ASSERT_EQ(lists.KnitActs.size(), 3u);
    EXPECT_EQ(lists.KnitActs[0],
              (tagKnitActInfo2{.JacquardStep = 1, .Kind = {1, 1}, .Select = {2, 512}}));
    EXPECT_EQ(lists.KnitActs[1].JacquardStep, 2);
    EXPECT_EQ(lists.KnitActs[1].Select[0], 512);
    EXPECT_EQ(lists.KnitActs[2].Select[0], NoSymbol) << "'C' is no symbol";
    EXPECT_EQ(lists.BracketTexts, (std::deque<QString>{u"0"_qs, u"1"_qs}));

    // Filled by hand so that ClearRowLists has something to remove from each of its three queues.
    lists.YarnGroups.push_back({.Letters = u"A"_qs, .Options = u"N"_qs});
    lists.ClearRowLists();
    EXPECT_TRUE(lists.KnitActs.empty());
    EXPECT_TRUE(lists.BracketTexts.empty());
    EXPECT_TRUE(lists.YarnGroups.empty());
}

TEST(KnitRowDecoder, DropsItemsWhoseStepIsNoDigit) {
    StollRowLists lists;
    // The first character in the bracket decides: nothing, 'x' and '-' drop the item together with
    // its bracket text. "<2->" in the table above begins with a digit and is kept.
    ParseKnitRow(QStringLiteral("S:<>A/<x>B/<-1>A/<1>.;"), lists);
    ASSERT_EQ(lists.KnitActs.size(), 1u);
    EXPECT_EQ(lists.KnitActs.front(),
              (tagKnitActInfo2{.JacquardStep = 1, .Kind = {1, 0}, .Select = {1, 0}}));
    EXPECT_EQ(lists.BracketTexts, (std::deque<QString>{u"0"_qs}));
}

TEST(KnitRowDecoder, PairsWriteTheBackOnlyWhenThereIsOne) {
    std::int32_t front = 0;
    // 77 is a value the parser would not produce here, so it shows that a text without '-' leaves
    // the back alone. The 'Y' in parentheses adds nothing to the mask.
    std::int32_t back = 77;
    ParseSelectPair(QStringLiteral("A(Y)"), front, &back);
    EXPECT_EQ(front, 2);
    EXPECT_EQ(back, 77);
    ParseSelectPair(QStringLiteral("Y-(A)B"), front, &back);
    EXPECT_EQ(front, 4);
    EXPECT_EQ(back, 512);
    EXPECT_EQ(ParseSelectMask(QStringLiteral("A(B)H")), 2 | 8);

    ParseDensityPair(QStringLiteral("(5)"), front, back);
    EXPECT_EQ(front, 5);
    // Still the 512 of the selection parsed before, as "(5)" has no back side.
    EXPECT_EQ(back, 512);
    // With a '-' both sides are written, and a side without a number in parentheses becomes 0.
    ParseDensityPair(QStringLiteral("A-B"), front, back);
    EXPECT_EQ(front, 0);
    EXPECT_EQ(back, 0);
}
