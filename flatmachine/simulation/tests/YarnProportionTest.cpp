/*
 * Checks how the yarn of a pattern is shared out among its carriers, and the dialog that lists the
 * result. LineBuilder draws up knit lines needle by needle, Count passes them to
 * CountYarnProportion and turns the rows into plain arrays, and the tests compare those with
 * figures worked out beforehand. Proportions are in hundredths of a percent, so 10000 is the
 * whole. The dialog tests skip the counting and hand finished rows to CSimulateStatDlg.
 */
#include "flatmachine/simulation/SimulateStatDlg.h"
#include "flatmachine/simulation/YarnProportion.h"

#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomList.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <array>

namespace {

using velmar::tagSimulateKnitLine;
using velmar::tagSimulateNeedle;
using velmar::tagYarnProportion;

constexpr int kYarnProportionNeedles = 64;

// A line being drawn up needle by needle.
class LineBuilder {
public:
    explicit LineBuilder(std::uint16_t row) : m_needles(kYarnProportionNeedles) {
        m_line.Init(row);
    }

    // Carrier `carrier` knits (or tucks) positions from..to on `beds` (0 front, 1 back, 2 both).
    LineBuilder& Loops(int carrier, int from, int to, int beds, int code = velmar::LoopKnit) {
        // Both ends are included, so 20 to 29 makes ten loops, and from must not exceed to or
        // nothing is set. Carriers that work the same needle share its loops, as SetLoop replaces
        // the code that was there.
        for (int position = from; position <= to; ++position) {
            tagSimulateNeedle& needle = Worked(carrier, position);
            if (beds != 1) {
                needle.SetLoop(0, code);
            }
            if (beds != 0) {
                needle.SetLoop(1, code);
            }
        }
        return *this;
    }
    LineBuilder& Points(int carrier, int start, int end) {
        // The flag does not say whose point it is; only the carrier bit that Worked sets on the
        // same needle does. Earlier points are not cleared, so a line can hold several starts and
        // ends.
        Worked(carrier, start).SetFlag(velmar::FlagYarnStart);
        Worked(carrier, end).SetFlag(velmar::FlagYarnEnd);
        return *this;
    }
    LineBuilder& LeftOut() {
        m_line.SetLineFlag(velmar::LineNoStatistics);
        return *this;
    }
    tagSimulateKnitLine Done() {
        // The needles reach the line only here. The line is then moved out, so a builder is good
        // for one Done.
        m_line.CopyNeedles(m_needles);
        return std::move(m_line);
    }

private:
    tagSimulateNeedle& Worked(int carrier, int position) {
        tagSimulateNeedle& needle = m_needles[static_cast<std::size_t>(position)];
        // The carrier must be 1 to 32 and the position 0 to 63, as neither is checked. Carrier 3
        // sets bit 2, and bits of other carriers stay set.
        needle.Yarns |= 1u << (carrier - 1);
        return needle;
    }

    tagSimulateKnitLine m_line;
    std::vector<tagSimulateNeedle> m_needles;
};

int ColorNo(int carrier) {
    // Carrier 1 gives 266, whose low byte is 10, and carrier 3 gives 286, whose low byte is 30.
    // These are the colour numbers the tests expect.
    return 256 + 10 * carrier;  // only the low byte counts
}

// Colour number, proportion and circles of each row.
using YarnProportionRows = std::vector<std::array<int, 3>>;

YarnProportionRows Count(std::vector<tagSimulateKnitLine> lines) {
    YarnProportionRows rows;
    for (const tagYarnProportion& row : velmar::CountYarnProportion(lines, ColorNo)) {
        rows.push_back({row.ColorNo, row.Proportion, row.Circles});
    }
    return rows;
}

TEST(YarnProportion, OneCarrierKnittingOneLineIsAllOfTheYarn) {
    std::vector<tagSimulateKnitLine> lines;
    lines.push_back(LineBuilder(1).Loops(1, 20, 29, 0).Points(1, 20, 29).Done());
    EXPECT_EQ(Count(std::move(lines)), (YarnProportionRows{{10, 10000, 10}}));
}

TEST(YarnProportion, SharesComeFromTruncatedCirclesOfTheCountedLines) {
    std::vector<tagSimulateKnitLine> lines;
    lines.push_back(LineBuilder(1)
                        .Loops(1, 20, 29, 0)
                        .Points(1, 20, 29)
                        // loops but never both points: no row, yet part of the whole
                        .Loops(2, 30, 34, 0)
                        // loops on both beds count as whole circles; a sweep downward
                        .Loops(3, 40, 42, 2)
                        .Loops(3, 43, 43, 0, velmar::LoopTuck)
                        .Points(3, 45, 40)
                        .Done());
    lines.push_back(LineBuilder(2).Loops(1, 0, 40, 2).Points(1, 0, 40).LeftOut().Done());
    // The last start and end points of a line span it.
    lines.push_back(LineBuilder(3).Loops(1, 20, 24, 0).Points(1, 10, 20).Points(1, 24, 21).Done());
    // Carrier 1 has 10 loops in the first line. In the third, its last points 24 and 21 take in 4
    // of the 5 loops, which makes 14 circles. Carrier 3 gets 6 from both beds and reaches 7 with
    // the tuck. The shares add up to 8161 and not 10000, because carrier 2 has no row but still
    // counts in the whole.
    EXPECT_EQ(Count(std::move(lines)), (YarnProportionRows{{10, 5441, 14}, {30, 2720, 7}}));
}

TEST(YarnProportion, NothingIsShownBelowOneUnitOfYarn) {
    std::vector<tagSimulateKnitLine> lines;
    lines.push_back(LineBuilder(1).Done());
    lines.push_back(LineBuilder(2).Loops(1, 0, 63, 2).Points(1, 0, 63).LeftOut().Done());
    // An empty line and a line left out of the statistics give no yarn at all, so the list is
    // empty, just as it is without lines.
    EXPECT_TRUE(Count(std::move(lines)).empty());
    EXPECT_TRUE(Count({}).empty());

    std::vector<tagSimulateKnitLine> onePoint;
    // Start and end fall on one needle that has no loop. The carrier still gets its row, with both
    // figures at zero.
    onePoint.push_back(LineBuilder(1).Points(4, 7, 7).Done());
    EXPECT_EQ(Count(std::move(onePoint)), (YarnProportionRows{{40, 0, 0}}))
        << "a total of exactly one is shown";
}

class SimulateStatDialog : public StartedStore {};

TEST_F(SimulateStatDialog, ListsEachCarrierWithItsShareAndCircles) {
    velmar::CSimulateStatDlg dialog({{.ColorNo = 1, .Proportion = 10000, .Circles = 10},
                                     {.ColorNo = 13, .Proportion = 5, .Circles = 0}});
    dialog.show();
    // Showing the dialog only queues part of the layout work, so the events are run before texts
    // and column widths are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.windowTitle(), u"yarn proportion"_qs);
    EXPECT_EQ(dialog.Note().text(), u"yarn proportion(for reference only)"_qs);
    prefsmith::CustomList& list = dialog.List();
    ASSERT_EQ(list.columnCount(), 3);
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), u"#"_qs);
    EXPECT_EQ(list.horizontalHeaderItem(1)->text(), u"Proportion(%)"_qs);
    EXPECT_EQ(list.horizontalHeaderItem(2)->text(), u"Circles"_qs);
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(list.showGrid());
    ASSERT_EQ(list.rowCount(), 2);
    const auto text = [&list](int row, int column) { return list.item(row, column)->text(); };
    EXPECT_EQ(text(0, 0), u"1"_qs);
    EXPECT_EQ(text(0, 1), u"100.00"_qs);
    EXPECT_EQ(text(0, 2), u"10"_qs);
    EXPECT_EQ(text(1, 0), u"13"_qs);
    // The colour number is also kept as item data, so it can be read without parsing the cell's
    // text.
    EXPECT_EQ(list.item(1, 0)->data(Qt::UserRole).toInt(), 13);
    EXPECT_EQ(text(1, 1), u"0.05"_qs);
    const int width = list.viewport()->width();
    // The widths are whole-number fractions of the viewport, not of the list itself, so the
    // expected values have to be truncated in the same way.
    EXPECT_EQ(list.columnWidth(0), width / 8);
    EXPECT_EQ(list.columnWidth(2), 2 * width / 5);
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

// Writes one picture per language for a person to look at and compares nothing, so it runs only
// when disabled tests are asked for. The language is set before the dialog is built, so that its
// texts come out in that language.
TEST_F(SimulateStatDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CSimulateStatDlg dialog({{.ColorNo = 1, .Proportion = 5441, .Circles = 14},
                                         {.ColorNo = 3, .Proportion = 2720, .Circles = 7},
                                         {.ColorNo = 13, .Proportion = 1838, .Circles = 1205}});
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-yarn-proportion.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
