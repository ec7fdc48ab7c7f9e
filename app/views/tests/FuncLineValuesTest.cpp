// The function-line view's value menu without a window: the item a click
// means, the cells a chosen command writes and where the type keys step.
#include "app/views/FuncLineValues.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/funclines/FuncLineCommand.h"

#include <gtest/gtest.h>

#include <vector>

namespace tarvex {
namespace {

using stitchbed::FuncLineItem;
using stitchbed::kFuncLineMenuBase;

// Each item is one column wide and covers rows 0 to 9, as the right and bottom edges are
// exclusive.
FuncLineItem Item(int column, const QString& type, int typeId, int index) {
    FuncLineItem item;
    item.rcColumn = {column, 0, column + 1, 10};
    item.strTypeName = type;
    item.byTypeId = static_cast<std::uint8_t>(typeId);
    item.byTypeIndex = static_cast<std::uint8_t>(index);
    return item;
}

// Columns 1 and 2 hold type "Row" (1), column 3 is empty, 4 to 6 hold
// "Carriers" (2), column 7 is empty, 8 holds "Speed" (3).
const std::vector<FuncLineItem> kItems = {
    Item(1, u"Row"_qs, 1, 1),      Item(2, u"Row"_qs, 1, 2),      Item(4, u"Carriers"_qs, 2, 1),
    Item(5, u"Carriers"_qs, 2, 2), Item(6, u"Carriers"_qs, 2, 3), Item(8, u"Speed"_qs, 3, 1),
};

// An item matches when its column is the clicked one or a direct neighbour, and the first match in
// list order wins. A click on column 5 matches the items in columns 4, 5 and 6 and so yields index
// 2, the one in column 4.
TEST(FuncLineValues, AClickFindsTheItemOrTheTypeOnItsLeft) {
    struct Case {
        const char* name;
        int column;
        int item;
    } const cases[] = {
        // The item on the left wins over the one clicked: only its type
        // counts.
        {.name = "on an item", .column = 5, .item = 2},
        {.name = "on the first item", .column = 4, .item = 2},
        {.name = "left of the first item", .column = 0, .item = 0},
        {.name = "the empty column between types", .column = 3, .item = 1},
        {.name = "two left of the first", .column = -1, .item = -1},
        {.name = "past the last", .column = 10, .item = -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindFuncLineItem(kItems, {c.column, 4}), c.item) << c.name;
    }
    // Row 10 is the exclusive bottom edge, so the column alone is not enough for a match.
    EXPECT_EQ(FindFuncLineItem(kItems, {5, 10}), -1) << "below the rows";
    // Empty column 3 touches column 2 on its left and column 4 on its right, which gives both
    // indexes.
    EXPECT_EQ(FuncLineItemsAt(kItems, {3, 0}), (std::vector<int>{1, 2}));
}

// The second argument is an index into kItems, the third an offset counted from the first item of
// that item's type, wherever in the type the selection stands. Index 4 is column 6, yet offset 0
// leads back to column 4.
TEST(FuncLineValues, TheTargetStaysInsideTheSelectedType) {
    EXPECT_EQ(FuncLineTargetColumn(kItems, 4, 0), 4) << "from the type's first item";
    EXPECT_EQ(FuncLineTargetColumn(kItems, 2, 2), 6);
    // "Carriers" has three items, so offsets 0 to 2 are valid and 3 already leaves the type.
    EXPECT_EQ(FuncLineTargetColumn(kItems, 2, 3), std::nullopt) << "the next type";
    EXPECT_EQ(FuncLineTargetColumn(kItems, 2, -1), std::nullopt) << "the type before";
    EXPECT_EQ(FuncLineTargetColumn(kItems, 5, 1), std::nullopt) << "past the list";
    EXPECT_EQ(FuncLineTargetColumn(kItems, 6, 0), std::nullopt) << "no item selected";
    EXPECT_EQ(FuncLineTargetColumn(kItems, -1, 0), std::nullopt);
}

// The results are type entries counted from 0, and the flag true steps back. Column 8 has type 3,
// entry 2, so a step back gives entry 1, while a step forward stays at 2.
TEST(FuncLineValues, TheTypeKeysStopAtTheFirstAndTheLastType) {
    EXPECT_EQ(StepFuncTypeEntries(kItems, {0, 0}, false), std::vector<int>{1});
    EXPECT_EQ(StepFuncTypeEntries(kItems, {8, 0}, true), std::vector<int>{1});
    EXPECT_EQ(StepFuncTypeEntries(kItems, {8, 0}, false), std::vector<int>{2}) << "the last";
    EXPECT_EQ(StepFuncTypeEntries(kItems, {0, 0}, true), std::vector<int>{0}) << "type 1";
    // Column 3 matches an item of type 1 and one of type 2; each steps on by itself, to entries 1
    // and 2.
    EXPECT_EQ(StepFuncTypeEntries(kItems, {3, 0}, false), (std::vector<int>{1, 2}))
        << "every item the test matches";
}

// A machine whose menu has a range of 1 to 38 at group 0, entry 1, and
// sub-menu entries at group 1 whose owner modes are their entry numbers
// less 2 (-1, 0, 1, 2).
class MenuMachine : public stitchbed::CStitchbedType {
public:
    // Returning 0 means the entry is unknown, and the output arguments are then left untouched.
    int GetFuncLineCaption(const QString& typeName, int group, int entry, QString& caption,
                           int& minimum, int& maximum) override {
        if (typeName != u"Carriers"_qs || group != 0 || entry != 1) {
            return 0;
        }
        caption = u"Carrier"_qs;
        minimum = 1;
        maximum = 38;
        return 1;
    }
    // The mode decides where the owner value 81 is written, as the command cases below show.
    int GetFuncOwnerId(const QString&, int group, int entry, int& ownerValue, int& mode) override {
        if (group != 1) {
            return 0;
        }
        ownerValue = 81;
        mode = entry - 2;
        return 1;
    }
};

// The value takes the low 5 bits, the entry the 4 above them and the group the rest: Id(1, 3, 4)
// is the base plus 512 + 96 + 4 = 612.
std::uint32_t Id(int group, int entry, int value) {
    return kFuncLineMenuBase + static_cast<std::uint32_t>(group << 9 | entry << 5 | value);
}

// A range entry has the id just below its own value 0, so RangeId(0, 1) is the base plus 31.
std::uint32_t RangeId(int group, int entry) {
    return Id(group, entry, 0) - 1;
}

TEST(FuncLineValues, ACommandWritesItsValuesInOrder) {
    MenuMachine machine;
    std::vector<QString> asked;
    const AskFuncLineValue typesSeven = [&asked](const QString& caption, int low, int high) {
        asked.push_back(u"%1 %2-%3"_qs.arg(caption).arg(low).arg(high));
        return std::optional<int>(7);
    };
    struct Case {
        const char* name;
        std::uint32_t id;
        std::vector<FuncLineWrite> writes;
        int value;
    } const cases[] = {
        {.name = "a plain value", .id = Id(2, 0, 5), .writes = {{2, 5}}, .value = 5},
        {.name = "a range", .id = RangeId(0, 1), .writes = {{0, 7}}, .value = 7},
        {.name = "a range the machine does not know",
         .id = RangeId(3, 1),
         .writes = {},
         .value = 0},
        {.name = "mode -1", .id = Id(1, 1, 4), .writes = {{1, 4}}, .value = 4},
        {.name = "mode 0", .id = Id(1, 2, 4), .writes = {{0, 81}, {1, 4}}, .value = 4},
        {.name = "mode 1", .id = Id(1, 3, 4), .writes = {{1, 81}, {2, 4}}, .value = 4},
        {.name = "another mode", .id = Id(1, 4, 4), .writes = {}, .value = 4},
        {.name = "a sub-menu the machine does not know",
         .id = Id(2, 1, 4),
         .writes = {},
         .value = 4},
    };
    for (const Case& c : cases) {
        const std::optional<FuncLineCommandResult> result =
            ResolveFuncLineCommand(c.id, u"Carriers"_qs, machine, typesSeven);
        // Even a command that writes nothing yields a result; an absent one is kept for cancelled
        // and foreign ids.
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->writes, c.writes) << c.name;
        EXPECT_EQ(result->value, c.value) << c.name;
    }
    EXPECT_EQ(asked, std::vector<QString>{u"Carrier 1-38"_qs}) << "only the known range asks";
}

TEST(FuncLineValues, ACancelledEntryAndForeignIdsComeToNothing) {
    MenuMachine machine;
    const AskFuncLineValue cancels = [](const QString&, int, int) { return std::nullopt; };
    EXPECT_FALSE(ResolveFuncLineCommand(RangeId(0, 1), u"Carriers"_qs, machine, cancels));
    // The base minus 1 would still be RangeId(0, 0), so the first id below the menu is the base
    // minus 2.
    EXPECT_FALSE(ResolveFuncLineCommand(kFuncLineMenuBase - 2, u"Carriers"_qs, machine, cancels));
    EXPECT_FALSE(
        ResolveFuncLineCommand(stitchbed::kFuncLineMenuLast + 1, u"Carriers"_qs, machine, cancels));
    // A value of 31 cannot be chosen: its id is the range of the next entry.
    const auto range = stitchbed::DecodeFuncLineChoice(Id(0, 0, 31));
    // Id(0, 0, 31) and RangeId(0, 1) are the same number, and decoding settles for the range of
    // entry 1.
    ASSERT_TRUE(range);
    EXPECT_EQ(range->kind, stitchbed::FuncLineChoice::Kind::Range);
    EXPECT_EQ(range->entry, 1);
}

}  // namespace
}  // namespace tarvex
