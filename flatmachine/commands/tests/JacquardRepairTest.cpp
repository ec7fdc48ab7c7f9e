/*
 * Checks two repairs of the jacquard canvas, first as plain functions on small text canvases and
 * then as commands of the machine. CloseFigureGaps fills blank cells inside a connected figure,
 * and FillRunEnds lengthens runs of colour towards the rows next to them. Both return a new bitmap
 * of the area's size and leave their input unchanged. A command first asks for the active view,
 * then for the selection, narrows that to the cells in use and pastes the repaired bitmap through
 * the host; filling also asks in a modal dialog where to start.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/FillJacquardViewDlg.h"
#include "flatmachine/commands/JacquardRepair.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/PatternOperationSettings.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>
#include <QToolBar>

namespace {

using vektest::TextRows;
using velmar::FillStart;

// One gap case: corrected has the size of area, which may be smaller than cells.
struct CorrectCase {
    const char* name;
    TextRows cells;
    platform::Rect area;
    TextRows corrected;
};

// A gap closes when the cells at both its ends belong to one figure, joined through other cells
// whatever their colours. In "1003" over "1113" the 1 and the 3 meet through the row below, so the
// gap becomes 11. In "110011" alone nothing joins the ends, and equal colours do not help. The
// joining cells may lie outside the area, as the case with a single selected row shows. In the
// last case the first two gaps take 1 and 2 from their left, while the gap before 44 stays because
// that is another figure.
TEST(CloseFigureGaps, OnlyGapsInsideOneFigureClose) {
    const CorrectCase cases[] = {
        {.name = "a gap between two figures of one colour stays",
         .cells = {"110011"},
         .area = {0, 0, 6, 1},
         .corrected = {"110011"}},
        {.name = "a gap inside one figure takes the left colour, whatever the right end holds",
         .cells = {"1003", "1113"},
         .area = {0, 0, 4, 2},
         .corrected = {"1113", "1113"}},
        {.name = "a gap to the row's end stays",
         .cells = {"1100", "1100"},
         .area = {0, 0, 4, 2},
         .corrected = {"1100", "1100"}},
        {.name = "the figure may close below the selection",
         .cells = {"2002", "2222"},
         .area = {0, 0, 4, 1},
         .corrected = {"2222"}},
        {.name = "several gaps of a row, each on its own",
         .cells = {"1020300440", "1111100004"},
         .area = {0, 0, 10, 2},
         .corrected = {"1122300440", "1111100004"}},
    };
    for (const CorrectCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage corrected =
            velmar::CloseFigureGaps(vektest::canvasFromText(test.cells), test.area);
        EXPECT_EQ(vektest::textOfCanvas(corrected), test.corrected);
    }
}

// One fill case on the canvas shared by the test; colour 0 means that an extension takes the
// colour of its own run.
struct JacquardRepairFillCase {
    const char* name;
    platform::Rect area;
    FillStart start;
    std::uint8_t colour;
    TextRows filled;
};

// The two ends of a run follow opposite rows, and the roles swap from row to row. With Left, 2200
// in row 1 reaches left to column 1, where the row below begins, while its right end looks at the
// empty row above and stays. In row 2 the right end follows the row below to column 5. In the last
// case row 2 does not grow, since the row below is outside the area. Row 1 still grows to the
// left: the turns count from the canvas bottom, and counting from the area would give 002220.
TEST(FillRunEnds, RunEndsWidenInAZigzagFromTheBottom) {
    const TextRows cells = {"000000", "002200", "011110", "111111"};
    const JacquardRepairFillCase cases[] = {
        {.name = "left: the bottom row along the row below, the next along the row above",
         .area = {0, 0, 6, 4},
         .start = FillStart::Left,
         .colour = 0,
         .filled = {"000000", "022200", "011111", "111111"}},
        {.name = "the palette colour for every extension",
         .area = {0, 0, 6, 4},
         .start = FillStart::Left,
         .colour = 7,
         .filled = {"000000", "072200", "011117", "111111"}},
        {.name = "right swaps the rows",
         .area = {0, 0, 6, 4},
         .start = FillStart::Right,
         .colour = 0,
         .filled = {"000000", "002220", "111110", "111111"}},
        {.name = "the rows keep their turn above the canvas's bottom",
         .area = {0, 0, 6, 3},
         .start = FillStart::Left,
         .colour = 0,
         .filled = {"000000", "022200", "011110"}},
    };
    for (const JacquardRepairFillCase& test : cases) {
        SCOPED_TRACE(test.name);
        const QImage filled =
            velmar::FillRunEnds(vektest::canvasFromText(cells), test.area, test.start, test.colour);
        EXPECT_EQ(vektest::textOfCanvas(filled), test.filled);
    }
}

// A shaped pattern (12 x 10) whose jacquard canvas holds a figure with a
// gap, its cells in rows 6 and 7.
class JacquardCommand : public velmartest::ShapedMachine {
protected:
    // The blank columns at both sides of the figure make its used bounds smaller than the text:
    // columns 3 to 7 of rows 6 and 7.
    void SetUp() override {
        ShapedMachine::SetUp();
        const QImage figure = vektest::canvasFromText({"0100300", "0111110"});
        for (int y = 0; y < figure.height(); ++y) {
            for (int x = 0; x < figure.width(); ++x) {
                Jacquard().setPixel(2 + x, 6 + y, static_cast<uint>(figure.pixelIndex(x, y)));
            }
        }
        m_host.activeView = u"view_type_jacquard"_qs;  // compared without case
    }
    QImage& Jacquard() { return Canvas(u"VIEW_TYPE_JACQUARD"_qs); }
    static void Confirm(velmar::CFillJacquardViewDlg& dialog) { dialog.OkButton().click(); }

    velmartest::FakeCommandHost m_host;
};

// With no selection the area is the bounds of the used cells. The gap at columns 4 and 5 of row 6
// closes because the row below joins its ends, and the blank cell after the 3 stays because
// nothing follows it.
TEST_F(JacquardCommand, CorrectPastesTheUsedAreaBackWithoutASelection) {
    ASSERT_TRUE(m_machine->ExecuteCorrectJacquardView(m_host));
    ASSERT_EQ(m_host.pastes.size(), 1u);
    const stitchbed::BitmapPasteTag& paste = m_host.pastes.front();
    EXPECT_EQ(paste.viewType, u"VIEW_TYPE_JACQUARD"_qs);
    EXPECT_EQ(paste.point, QPoint(3, 6)) << "the jacquard cells' bounds";
    EXPECT_EQ(paste.embed, 1);
    EXPECT_EQ(vektest::textOfCanvas(paste.bitmap), (TextRows{"11130", "11111"}));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Success"_qs});
    // The command hands over a bitmap and does not draw. The canvas changes only when the receiver
    // of the paste puts it in.
    EXPECT_EQ(Jacquard().pixelIndex(4, 6), 0) << "the canvas itself is left alone";
}

TEST_F(JacquardCommand, NothingHappensOutsideTheJacquardViewOrItsCells) {
    m_host.activeView = u"VIEW_TYPE_KNIT"_qs;
    EXPECT_FALSE(m_machine->ExecuteCorrectJacquardView(m_host));
    EXPECT_FALSE(m_machine->ExecuteFillJacquardView(m_host)) << "no dialog either";
    // One question for each command and none for the range: a wrong view ends both before anything
    // else is asked.
    EXPECT_EQ(m_host.calls, (std::vector<std::string>{"view type", "view type"}));
    m_host.activeView = u"VIEW_TYPE_JACQUARD"_qs;
    // The first three rows hold no jacquard cells, so the used area is empty and there is nothing
    // to paste.
    m_host.range = platform::Rect{0, 0, 12, 3};
    EXPECT_FALSE(m_machine->ExecuteCorrectJacquardView(m_host)) << "a selection without cells";
    EXPECT_TRUE(m_host.pastes.empty());
    EXPECT_TRUE(vektest::boxTexts().empty());
}

TEST_F(JacquardCommand, FillAsksWhereToStartAndKeepsTheAnswer) {
    m_host.range = platform::Rect{12, 10, 0, 0};  // corners in any order
    m_host.colour = 9;
    // Has to be in place before the command runs, because the modal dialog blocks it until this
    // callback confirms or rejects.
    vektest::whenModal<velmar::CFillJacquardViewDlg>([](velmar::CFillJacquardViewDlg& dialog) {
        EXPECT_EQ(dialog.StartCombo().currentIndex(), 0);
        dialog.StartCombo().setCurrentIndex(1);
        Confirm(dialog);
    });
    ASSERT_TRUE(m_machine->ExecuteFillJacquardView(m_host));
    EXPECT_EQ(GetFillJacquardViewParameters(0), 1);
    ASSERT_EQ(m_host.pastes.size(), 1u);
    // Right: the bottom row's left ends follow the row above, the next
    // row's the row below, over whatever that row holds.
    EXPECT_EQ(vektest::textOfCanvas(m_host.pastes.front().bitmap), (TextRows{"99930", "11111"}));

    vektest::whenModal<velmar::CFillJacquardViewDlg>(
        [](velmar::CFillJacquardViewDlg& dialog) { dialog.reject(); });
    // A rejected dialog makes the command return false, and the paste count stays at the one from
    // before.
    EXPECT_FALSE(m_machine->ExecuteFillJacquardView(m_host));
    EXPECT_EQ(m_host.pastes.size(), 1u);
}

TEST_F(JacquardCommand, TheMenuCommandsAreThere) {
    velmartest::MessageLog window;
    // Only the view type is answered. The range message stays without a reply, which counts as no
    // selection, so the used cells are corrected.
    window.inspect = [](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_GET_VIEW_TYPE) {
            *reinterpret_cast<QString*>(message.wParam()) = u"VIEW_TYPE_JACQUARD"_qs;
        }
    };
    QToolBar bar;
    constexpr std::uint32_t kCorrectJacquardView = 42981;
    EXPECT_TRUE(m_machine->ExecMachineMenu(kCorrectJacquardView, &window, {}, bar));
    // The order matters: blinking stops first, the two questions follow, and the paste comes last,
    // once the bitmap exists.
    EXPECT_EQ(window.numbers,
              (std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_GET_VIEW_TYPE,
                                stitchbed::WM_GET_RANGE_RECT, stitchbed::WM_PASTE_BITMAP}));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Success"_qs});
}

TEST_F(JacquardCommand, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is chosen before the dialog is constructed, so that its texts come up in
        // that language.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CFillJacquardViewDlg dialog;
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-fill-jacquard-view.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
