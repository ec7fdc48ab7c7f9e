/*
 * Checks which yarn colours GetYarnExpand marks for a row's weave mode, setting record and
 * carriers, and which entries it clears. Each test writes the yarn columns of one function-line
 * row, sets up the intarsia and jacquard canvases, runs the scan and reads the table back from the
 * machine. That table outlives a run and only unused carriers 1 to 8 are cleared from it, so a
 * test that compares whole sets must start from an empty one.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/CompileScansFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using compile::CCompileAssist;

// The function-line columns that say where a row's yarns come from.
struct RowYarns {
    int mode = 0;
    // Counts from 1: 2 means YarnSettings()[1], and 0 names no record.
    int setting = 0;
    int carrierA = 0;
    int carrierB = 0;
    int skip = 0;
};

class YarnExpand : public velmartest::CompileScans {
protected:
    // Sets the yarn columns of the first knitted row.
    void SetFirstRow(const RowYarns& row) {
        QImage& funcLine = Bitmap(stitchbed::kViewTypeFuncLine.toString());
        const auto set = [&](std::uint32_t function, std::uint32_t item, int value) {
            funcLine.setPixel(static_cast<int>(CCompileAssist::GetFuncOffset(function, item)),
                              kLastRow, static_cast<unsigned>(value));
        };
        set(14, 1, row.mode);
        set(14, 3, row.setting);
        set(15, 1, row.carrierA);
        set(15, 2, row.carrierB);
        set(4, 1, row.skip);
    }

    // Yarn record 2: entries 0 and 63 knit with 3 and 4, and 5 and 6, on
    // system 1; entry 1 names 7 on system 2, which the machine lacks, and
    // entry 2 names 11 without its flag.
    void FillSecondYarnRecord() {
        velmar::CVelmarType::YarnRecord& record = m_machine->YarnSettings()[1];
        // Gives the offset of a system's flag, with its two yarns in the next two bytes: entry(1,
        // 1) is 16 + 4 = 20 and entry(63, 0) is 1008.
        const auto entry = [&](std::size_t m, std::size_t system) { return m * 16 + system * 4; };
        record[entry(0, 0)] = 1;
        record[entry(0, 0) + 1] = 3;
        record[entry(0, 0) + 2] = 4;
        record[entry(63, 0)] = 1;
        record[entry(63, 0) + 1] = 5;
        record[entry(63, 0) + 2] = 6;
        record[entry(1, 1)] = 1;
        record[entry(1, 1) + 1] = 7;
        record[entry(2, 0) + 1] = 11;
    }

    std::set<int> UsedColours() {
        std::set<int> used;
        for (std::size_t colour = 0; colour < compile::tagYarnExpand::kYarns; ++colour) {
            if (m_machine->YarnExpand().used[colour] != 0) {
                used.insert(static_cast<int>(colour));
            }
        }
        return used;
    }
};

TEST_F(YarnExpand, EachWeaveModeTakesItsYarnsFromItsOwnPlace) {
    FillSecondYarnRecord();
    Draw(u"VIEW_TYPE_INTARSIA"_qs, {{2, 0, 12, 14}});
    Draw(u"VIEW_TYPE_JACQUARD"_qs, {{0, 0, 1}});
    struct Case {
        const char* name;
        RowYarns row;
        std::set<int> used;
    };
    // Mode 91 takes every intarsia colour, 2, 12 and 14, and only the first yarns 3 and 5. Mode
    // 141 loses 12, because the jacquard has a cell in that column, but takes both yarns of each
    // flagged system.
    const Case cases[] = {
        {"carriers", {.mode = 0, .setting = 2, .carrierA = 8, .carrierB = 13}, {8, 13}},
        {"setting", {.mode = 31, .setting = 2}, {3, 4, 5, 6}},
        {"intarsia and first setting yarns", {.mode = 91, .setting = 2}, {2, 3, 5, 12, 14}},
        {"intarsia beside jacquard", {.mode = 141, .setting = 2}, {2, 3, 4, 5, 6, 14}},
        {"a setting beyond the records", {.mode = 21, .setting = 33}, {}},
        {"skipped row", {.mode = 0, .carrierA = 8, .skip = 1}, {}},
    };
    for (const Case& c : cases) {
        // Without the reset, marks above 8 would carry over, such as 13 from the carriers case.
        m_machine->YarnExpand() = {};
        SetFirstRow(c.row);
        ASSERT_TRUE(m_machine->GetYarnExpand()) << c.name;
        EXPECT_EQ(UsedColours(), c.used) << c.name;
        // True for an empty set as well, so the cases that mark nothing expect a plain table.
        const bool plain = std::ranges::all_of(c.used, [](int colour) { return colour <= 8; });
        EXPECT_EQ(m_machine->YarnExpandPlain(), plain) << c.name;
    }
}

TEST_F(YarnExpand, ChosenExpansionsStayAndUnusedPlainYarnsAreCleared) {
    compile::tagYarnExpand& table = m_machine->YarnExpand();
    table.used[3] = 1;
    table.expand[3] = 9;
    table.used[5] = table.expand[5] = table.extra1[5] = 1;  // a plain yarn no row uses
    table.used[12] = 1;
    // Colour 3 is used again and must keep its chosen 9, colour 4 is marked for the first time and
    // gets its expansion from the scan, and 5 is left without a row.
    SetFirstRow({.mode = 0, .carrierA = 3, .carrierB = 4});
    ASSERT_TRUE(m_machine->GetYarnExpand());
    EXPECT_EQ(table.expand[3], 9);
    EXPECT_EQ(table.expand[4], 15);
    EXPECT_EQ(table.used[5] + table.expand[5] + table.extra1[5], 0);
    EXPECT_EQ(table.used[12], 1);  // only carriers 1 to 8 are cleared
    EXPECT_FALSE(m_machine->YarnExpandPlain());
}

TEST_F(YarnExpand, ShortCanvasesAreReadWithinAndMissingOrUnreadableOnesFail) {
    QImage& intarsia = Bitmap(u"VIEW_TYPE_INTARSIA"_qs);
    intarsia = QImage(2, 1, QImage::Format_Indexed8);
    intarsia.fill(4);
    // Whatever this one cell holds, intarsia column 1 lies beyond it and counts as beside the
    // jacquard, so colour 4 is marked.
    Bitmap(u"VIEW_TYPE_JACQUARD"_qs) = QImage(1, 1, QImage::Format_Indexed8);
    SetFirstRow({.mode = 121});
    ASSERT_TRUE(m_machine->GetYarnExpand());
    EXPECT_EQ(UsedColours(), (std::set<int>{4}));

    // Taken after the scan that succeeded, to show that the failing ones leave the table as it
    // was.
    const compile::tagYarnExpand before = m_machine->YarnExpand();
    intarsia = intarsia.convertToFormat(QImage::Format_RGB32);
    EXPECT_FALSE(m_machine->GetYarnExpand());
    Canvas(u"VIEW_TYPE_JACQUARD"_qs).strViewType = u"VIEW_TYPE_NONE"_qs;
    EXPECT_FALSE(m_machine->GetYarnExpand());
    EXPECT_EQ(m_machine->YarnExpand(), before);
}

}  // namespace
