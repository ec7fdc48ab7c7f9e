/*
 * Replaces the function-line tables in a copy of the machine database with a few rows and checks
 * what the machine type makes of them: columns, painted markers, menu ids, point texts, yarn
 * direction and cleared carrier cells. The fixture fills the tables before it creates the machine,
 * and the expected numbers in the tests follow from those rows. Tests that read or set cells of
 * the machine's own canvas call Shaping() first. Menu ids are checked both ways, as built and as
 * decoded again.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/funclines/FuncLineMenu.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>

namespace {

using stitchbed::CanvasInfoTag;
using velmar::CVelmarType;
using velmar::FuncLineChoice;
using velmar::FuncLineMenuEntry;

constexpr int kFunctionLinesRows = 4;

// The painting and row copying that the machine type's base calls.
struct FunctionLinesTestMachine : CVelmarType {
    using CVelmarType::CVelmarType;
    using CVelmarType::DoCopyFuncLine;
    using CVelmarType::FillFuncLine;
};

// A small layout of four function lines in three types; which ones ask for
// an empty column after them is chosen to show the rules.
class FunctionLines : public velmartest::MachineDatabaseCopy {
protected:
    // The base class goes first because m_db is used right after it. The existing rows are deleted
    // so that the inserted ones alone decide the layout.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        for (const char16_t* table :
             {u"FuncLineAndType", u"FuncLineAndValueType", u"FuncValueType"}) {
            m_db.execute(u"DELETE FROM "_qs + QString::fromUtf16(table));
        }
        // Eight lines: two in Alpha, two in Carriers and four in Yarn. Carriers has type id 14,
        // whose second line is named through the first one's value.
        m_db.execute(
            u"INSERT INTO FuncLineAndType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, ID, "
            u"TypeName, FuncName, FuncMicro, AddEmptyCol) VALUES "
            u"(0, 0, 1, 1, 1, 'Alpha', 'A1', 0, 1), (0, 0, 1, 1, 2, 'Alpha', 'A2', 1, 1), "
            u"(0, 0, 2, 14, 3, 'Carriers', 'C1', 0, 0), (0, 0, 2, 14, 4, 'Carriers', 'C2', 0, 0), "
            u"(0, 0, 3, 15, 5, 'Yarn', 'Y1', 0, 0), (0, 0, 3, 15, 6, 'Yarn', 'Y2', 0, 0), "
            u"(0, 0, 3, 15, 7, 'Yarn', 'Y3', 0, 0), (0, 0, 3, 15, 8, 'Yarn', 'Y4', 0, 1)"_qs);
        // The values cover each kind of menu entry: plain options, a range, an option that opens
        // list 7, and the value 31, one more than a menu id can carry.
        m_db.execute(
            u"INSERT INTO FuncLineAndValueType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, "
            u"TypeName, FuncName, ID, OptionValue, IsOption, OptionName, SubNumber, MinValue, "
            u"MaxValue, SubOrder) VALUES "
            u"(0, 0, 1, 1, 'Alpha', 'A1', 1, 0, 1, 'Off', 0, 0, 0, -1), "
            u"(0, 0, 1, 1, 'Alpha', 'A1', 1, 1, 1, 'On', 0, 0, 0, -1), "
            u"(0, 0, 1, 1, 'Alpha', 'A1', 2, 0, 0, 'Density', 0, 1, 9, -1), "
            u"(0, 0, 1, 1, 'Alpha', 'A2', 3, 81, 1, 'Pick', 7, 0, 0, 1), "
            u"(0, 0, 1, 1, 'Alpha', 'A2', 4, 31, 1, 'Too far', 0, 0, 0, -1), "
            u"(0, 0, 2, 14, 'Carriers', 'C1', 5, 3, 1, 'Carrier 3', 7, 0, 0, 1)"_qs);
        // List 7 holds one named value and one range, so a sub-menu built from it has a child of
        // each kind.
        m_db.execute(
            u"INSERT INTO FuncValueType (TypeId, OptionValue, IsOption, OptionName, MinValue, "
            u"MaxValue) VALUES (7, 5, 1, 'Fifth', 0, 0), (7, 6, 0, 'Any', 10, 20)"_qs);
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 0);
        m_machine = std::make_unique<FunctionLinesTestMachine>(u"Morvalt"_qs, QString());
    }

    CanvasInfoTag& FuncLineCanvas() {
        return velmartest::canvasInfoOf(*m_machine, stitchbed::kViewTypeFuncLine.toString());
    }

    std::unique_ptr<FunctionLinesTestMachine> m_machine;
};

TEST_F(FunctionLines, EveryTypeGetsAMarkerColumnAndALastLineItsEmptyColumn) {
    CanvasInfoTag canvas;
    m_machine->InitFuncLine(&canvas, kFunctionLinesRows, 2);
    ASSERT_EQ(canvas.nFuncCount, 8);
    // A1's flag is inside its type and adds nothing; A2 ends its type and
    // adds a second free column before the carriers; Y4 ends the layout.
    const int columns[] = {1, 2, 5, 6, 8, 9, 10, 11};
    // The index restarts at 1 with each type.
    const int subIndexes[] = {1, 2, 1, 2, 1, 2, 3, 4};
    for (std::size_t k = 0; k < std::size(columns); ++k) {
        EXPECT_EQ(canvas.funcItems[k].rcColumn,
                  (platform::Rect{columns[k], 0, columns[k] + 1, kFunctionLinesRows}))
            << k;
        EXPECT_EQ(canvas.funcItems[k].byTypeIndex, subIndexes[k]) << k;
    }
    EXPECT_TRUE(canvas.funcItems[1].bFuncMicro);
    // 8 lines, 3 markers and 2 empty columns, after A2 and after Y4, make 13. The margin of 2 is
    // added to szCanvas alone.
    EXPECT_EQ(canvas.rcData, (platform::Rect{0, 0, 13, kFunctionLinesRows}));
    EXPECT_EQ(canvas.szCanvas, QSize(15, kFunctionLinesRows + 2));
}

TEST_F(FunctionLines, NoRowsOrTooManyGiveNoLines) {
    m_db.execute(u"DELETE FROM FuncLineAndType"_qs);
    // Without lines not even the first marker column is reserved: the width is 0 and the canvas is
    // just its margin.
    CanvasInfoTag empty;
    m_machine->InitFuncLine(&empty, kFunctionLinesRows, 3);
    EXPECT_EQ(empty.nFuncCount, 0);
    EXPECT_EQ(empty.rcData, (platform::Rect{0, 0, 0, kFunctionLinesRows}));
    EXPECT_EQ(empty.szCanvas, QSize(3, kFunctionLinesRows + 3));
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // One row more than the canvas can show. All share one type name, so the count alone causes
    // the refusal.
    for (int id = 1; id <= 101; ++id) {
        m_db.execute(
            u"INSERT INTO FuncLineAndType (MachineId, MenuTypeId, MenuTypeGroup, TypeId, "
            u"ID, TypeName, FuncName) VALUES (0, 0, 1, 1, ?, 'T', 'F')"_qs,
            {id});
    }
    CanvasInfoTag tooMany;
    m_machine->InitFuncLine(&tooMany, kFunctionLinesRows, 0);
    EXPECT_EQ(tooMany.nFuncCount, 0);
    // The earlier, empty layout showed no message, so this single box comes from the 101 rows.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"101"_qs));
}

TEST_F(FunctionLines, PaintingMarksEveryTypeAndKeepsValuesUnlessCleared) {
    ASSERT_TRUE(m_machine->Shaping());
    CanvasInfoTag& canvas = FuncLineCanvas();
    ASSERT_EQ(canvas.rcData.right, 13);
    QImage& bitmap = *canvas.pBitmap;
    EXPECT_EQ(bitmap.pixelIndex(0, 0), 201);
    EXPECT_EQ(bitmap.pixelIndex(4, 0), 202);  // in front of C1, after the empty column 3
    EXPECT_EQ(bitmap.pixelIndex(7, 0), 203);
    EXPECT_EQ(bitmap.pixelIndex(3, 0), 0);

    // A value in A1's column and a wrong index over the first marker, both in row 2.
    bitmap.setPixel(1, 2, 7);
    bitmap.setPixel(0, 2, 9);
    // Repainting without clearing keeps the value and restores the marker.
    m_machine->FillFuncLine(&canvas, false);
    EXPECT_EQ(bitmap.pixelIndex(1, 2), 7);
    EXPECT_EQ(bitmap.pixelIndex(0, 2), 201);
    m_machine->FillFuncLine(&canvas, true);
    EXPECT_EQ(bitmap.pixelIndex(1, 2), 0);

    // A 15 by 6 canvas laid out with a margin of 2: columns 13 and 14 and rows 4 and 5 lie outside
    // the data.
    CanvasInfoTag margined;
    margined.strViewType = stitchbed::kViewTypeFuncLine.toString();
    m_machine->InitFuncLine(&margined, kFunctionLinesRows, 2);
    margined.pBitmap = std::make_unique<QImage>(margined.szCanvas, QImage::Format_Indexed8);
    // A new QImage has undefined pixels, so the fill has to clear as well as paint.
    m_machine->FillFuncLine(&margined, true);
    EXPECT_EQ(margined.pBitmap->pixelIndex(13, 0), 255);                  // beyond the data
    EXPECT_EQ(margined.pBitmap->pixelIndex(0, kFunctionLinesRows), 255);  // below it
    EXPECT_EQ(margined.pBitmap->pixelIndex(0, 0), 201);
}

TEST_F(FunctionLines, MenuIdsCarryGroupEntryAndValue) {
    // The type is asked for in lower case although the rows say Alpha.
    const velmar::FuncLineMenu menu =
        m_machine->BuildFuncLineMenu(u"alpha"_qs, velmar::kFuncLineMenuBase);
    ASSERT_EQ(menu.entries.size(), 5u);  // Off, On, Density, separator, Pick; "Too far" refused
    const std::uint32_t base = velmar::kFuncLineMenuBase;
    EXPECT_EQ(menu.entries[0].text, u"0 : Off"_qs);
    EXPECT_EQ(menu.entries[0].id, base);
    EXPECT_EQ(menu.entries[1].id, base + 1);
    EXPECT_EQ(menu.entries[2].text, u"(1 - 9) : Density"_qs);
    // Density is the third row of group 0: 3 * 32 - 1 = 95.
    EXPECT_EQ(menu.entries[2].id, base + (3u << 5) - 1);
    EXPECT_EQ(menu.entries[3].kind, FuncLineMenuEntry::Kind::Separator);
    const FuncLineMenuEntry& pick = menu.entries[4];
    EXPECT_EQ(pick.kind, FuncLineMenuEntry::Kind::SubMenu);
    // The owner value goes into the cell, not into the id: it may pass 30.
    EXPECT_EQ(pick.text, u"81 : Pick"_qs);
    ASSERT_EQ(pick.children.size(), 2u);
    EXPECT_EQ(pick.children[0].text, u"5 : Fifth"_qs);
    // Pick is entry 1 of group 1, so its child with value 5 gets 512 + 32 + 5 = 549; the range
    // child below gets 544 - 1 = 543.
    EXPECT_EQ(pick.children[0].id, base + (1u << 9 | 1u << 5 | 5));
    EXPECT_EQ(pick.children[1].text, u"(10 - 20) : Any ..."_qs);
    EXPECT_EQ(pick.children[1].id, base + (1u << 9 | 1u << 5) - 1);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(u"A2 31"_qs));

    struct Case {
        std::uint32_t id;
        FuncLineChoice::Kind kind;
        int group, entry, value;
    };
    // Decoding must give back what the ids were built from. A plain option comes back with entry
    // 0, and a range with its full entry although its id is one lower than the packed number.
    for (const Case& c : {Case{menu.entries[1].id, FuncLineChoice::Kind::Option, 0, 0, 1},
                          Case{menu.entries[2].id, FuncLineChoice::Kind::Range, 0, 3, 0},
                          Case{pick.children[0].id, FuncLineChoice::Kind::SubMenuValue, 1, 1, 5},
                          Case{pick.children[1].id, FuncLineChoice::Kind::Range, 1, 1, 0}}) {
        const std::optional<FuncLineChoice> choice = velmar::DecodeFuncLineChoice(c.id);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->kind, c.kind) << c.id;
        EXPECT_EQ(choice->group, c.group) << c.id;
        EXPECT_EQ(choice->entry, c.entry) << c.id;
        EXPECT_EQ(choice->value, c.value) << c.id;
    }
    EXPECT_FALSE(velmar::DecodeFuncLineChoice(base - 1));

    // No row holds -9, so the checks below prove that both outputs were written.
    int value = -9;
    int subOrder = -9;
    // The group and entry decoded from either child of Pick lead back to Pick's own row and its
    // value 81.
    EXPECT_TRUE(m_machine->GetFuncOwnerId(u"Alpha"_qs, 1, 1, value, subOrder));
    EXPECT_EQ(value, 81);
    EXPECT_EQ(subOrder, 1);
    QString caption;
    int low = 0;
    int high = 0;
    EXPECT_TRUE(m_machine->GetFuncLineCaption(u"Alpha"_qs, 0, 3, caption, low, high));
    EXPECT_EQ(caption, u"Density"_qs);
    EXPECT_EQ(high, 9);
    // Alpha has groups 0 and 1 only, so group 4 finds no row.
    EXPECT_FALSE(m_machine->GetFuncLineCaption(u"Alpha"_qs, 4, 1, caption, low, high));

    QMenu* widgets = m_machine->GetFuncLineMenu({}, u"Alpha"_qs, base);
    ASSERT_NE(widgets, nullptr);
    // The separator counts as an action too.
    EXPECT_EQ(widgets->actions().size(), 5);
    EXPECT_EQ(widgets->actions()[1]->data().toUInt(), base + 1);
}

TEST_F(FunctionLines, APointExplainsItsCellAndItsFunctionLine) {
    ASSERT_TRUE(m_machine->Shaping());
    QImage& bitmap = *FuncLineCanvas().pBitmap;
    bitmap.setPixel(1, 10, 1);  // A1: On
    // The marker is overwritten on purpose: the type's name must come from the layout, not from
    // the pixel.
    bitmap.setPixel(4, 10, 0);
    bitmap.setPixel(5, 10, 3);  // C1 is the carrier 3 that leads to list 7
    bitmap.setPixel(6, 10, 5);  // C2 takes its name from C1's value: Fifth
    bitmap.setPixel(1, 11, 7);  // A1: a density, which has no name
    // Index of the function-line canvas among the machine's canvases.
    const int funcLine = 2;
    const auto text = [&](int x, int y = 10) {
        QString shown;
        m_machine->GetCurPtInfo({x, y}, funcLine, shown);
        return shown;
    };
    // Coordinates count from 1 and rows from the bottom, so y = 10 of 512 rows reads 502.
    EXPECT_EQ(text(1), u"(2, 502)\nA1:On"_qs);
    EXPECT_EQ(text(2), u"(3, 502)\nA2"_qs);  // value 0: the name alone
    EXPECT_EQ(text(4), u"(5, 502)\nCarriers"_qs);
    // C2 has no value rows of its own. C1's 3 leads to list 7, where 5 is called Fifth.
    EXPECT_EQ(text(6), u"(7, 502)\nC2:Fifth"_qs);
    // No A1 row has the value 7, so the number itself is shown.
    EXPECT_EQ(text(1, 11), u"(2, 501)\nA1:7"_qs);
}

TEST_F(FunctionLines, TheYarnDirectionLineAndCopiedRows) {
    ASSERT_TRUE(m_machine->Shaping());
    QImage& bitmap = *FuncLineCanvas().pBitmap;
    // Y4 is item 4 of type 15 and stands in column 11.
    bitmap.setPixel(11, 3, 2);  // Y4, the yarn direction, says right
    bitmap.setPixel(11, 4, 7);
    EXPECT_EQ(m_machine->GetYarnDirection({0, 3}, 0), 2);
    // The cell holds 7, which is neither of the two directions.
    EXPECT_EQ(m_machine->GetYarnDirection({0, 4}, 0), 0);
    EXPECT_EQ(m_machine->GetYarnDirection({0, 3}, 2), 0);  // not a pattern canvas
    // Row 600 lies below the 512 rows of the canvas.
    EXPECT_EQ(m_machine->GetYarnDirection({0, 600}, 0), 0);

    // Filled with 9 so that a cleared cell shows against an untouched one.
    std::vector<std::uint8_t> row(106, 9);
    m_machine->DoCopyFuncLine(row.data(), 106, 0);
    std::vector<std::uint8_t> expected(106, 9);
    // The carrier items are listed here a second time, so a change to the table in DoCopyFuncLine
    // has to be repeated in this test.
    for (const auto& [function, items] : {std::pair{14u, 4u}, {15u, 6u}, {16u, 3u}}) {
        for (std::uint32_t item = 1; item <= items; ++item) {
            expected[compile::CCompileAssist::GetFuncOffset(function, item)] = 0;
        }
    }
    EXPECT_EQ(row, expected);

    // Four cells from the middle of a row: the first stands for the split option's column and is
    // cleared, the three after it are no carrier columns and keep their 9.
    std::vector<std::uint8_t> part(4, 9);
    const int first =
        static_cast<int>(compile::CCompileAssist::GetFuncOffset(compile::funcline::kSplitOption));
    m_machine->DoCopyFuncLine(part.data(), 4, first);
    EXPECT_EQ(part, (std::vector<std::uint8_t>{0, 9, 9, 9}));
}

}  // namespace
