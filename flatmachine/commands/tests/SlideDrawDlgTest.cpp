/*
 * Tests the slide dialog through its buttons, over a machine with a small picture in the knit
 * canvas and a host that records the pastes. A direction click packs the selected cells towards
 * one side, pastes the result and keeps counts of what it packed. From then on the direction
 * buttons are disabled until Revert, which reads the canvas again, spreads what is now drawn on
 * the packed cells back to the old places and pastes that. The settings go to a store, from which
 * a later dialog starts.
 */
#include "flatmachine/commands/SlideDrawDlg.h"
#include "flatmachine/tests/CalculatorTyping.h"
#include "flatmachine/tests/FakeCommandHost.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomList.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/PatternOperationSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPushButton>

#include <memory>

namespace {

using vektest::TextRows;
using velmar::CSlideDrawDlg;
using velmar::SlideDirection;

// Idle and the picture test walk this list, so a direction missing from it would go unchecked.
constexpr std::array kDirections{SlideDirection::Up, SlideDirection::Left, SlideDirection::Right,
                                 SlideDirection::Down, SlideDirection::Middle};

// The dialog over a flat machine whose knit canvas holds a 4 x 3 picture at
// (2, 3), selected in the active knit view.
class SlideDrawDialog : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        // A failed ASSERT inside the base SetUp leaves only that function. The wrapper ends this
        // one too, before it touches the machine.
        ASSERT_NO_FATAL_FAILURE(ShapedMachine::SetUp());
        Put({"1020", "0304", "5006"});
        auto host = std::make_unique<velmartest::FakeCommandHost>();
        // The pointer is taken before the move, which leaves `host` null. The dialog owns the
        // host, so m_host is valid only as long as m_dialog lives.
        m_host = host.get();
        m_host->activeView = u"VIEW_TYPE_KNIT"_qs;
        // Put in order, this is columns 2 to 5 and rows 3 to 5, the same 4 x 3 cells that Put
        // writes.
        m_host->range = platform::Rect{6, 6, 2, 3};  // corners in any order
        m_dialog = std::make_unique<CSlideDrawDlg>(*m_machine, std::move(host), nullptr);
    }

    // Writes `rows` into the knit canvas at the selection, as the user draws.
    void Put(const TextRows& rows) {
        const QImage cells = vektest::canvasFromText(rows);
        for (int y = 0; y < cells.height(); ++y) {
            for (int x = 0; x < cells.width(); ++x) {
                Knit().setPixel(2 + x, 3 + y, static_cast<uint>(cells.pixelIndex(x, y)));
            }
        }
    }
    TextRows Pasted(std::size_t paste) const {
        // at() throws when the paste never came, which fails the test, where [] would read past
        // the end.
        return vektest::textOfCanvas(m_host->pastes.at(paste).bitmap);
    }
    bool Idle() const {
        // Idle means that no slide is pending: there is nothing to revert and each direction can
        // be clicked.
        bool idle = !m_dialog->RevertButton().isEnabled();
        for (const SlideDirection direction : kDirections) {
            idle = idle && m_dialog->DirectionButton(direction).isEnabled();
        }
        return idle;
    }
    QStringList Listed() const {
        QStringList texts;
        for (int row = 0; row < m_dialog->ColourList().rowCount(); ++row) {
            texts << m_dialog->ColourList().item(row, 0)->text();
        }
        return texts;
    }

    velmartest::FakeCommandHost* m_host = nullptr;
    std::unique_ptr<CSlideDrawDlg> m_dialog;
};

TEST_F(SlideDrawDialog, ASlidePastesThePackedCellsAndRevertSpreadsTheDrawingBack) {
    EXPECT_TRUE(Idle());
    m_dialog->DirectionButton(SlideDirection::Left).click();
    ASSERT_EQ(m_host->pastes.size(), 1u);
    const stitchbed::BitmapPasteTag& paste = m_host->pastes[0];
    EXPECT_EQ(paste.viewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(paste.point, QPoint(2, 3));
    EXPECT_EQ(paste.embed, 1);
    EXPECT_EQ(paste.pasteMode, 1);
    // The order within a row is kept: in "1020" the 1 stays and the 2 moves from column 2 to
    // column 1.
    EXPECT_EQ(Pasted(0), (TextRows{"1200", "3400", "5600"})) << "the gaps of colour 0 removed";
    EXPECT_TRUE(m_dialog->RevertButton().isEnabled());
    EXPECT_FALSE(m_dialog->DirectionButton(SlideDirection::Up).isEnabled());

    // Up is disabled while the slide is pending, and click() on a disabled button does nothing.
    m_dialog->DirectionButton(SlideDirection::Up).click();
    EXPECT_EQ(m_host->pastes.size(), 1u) << "a second slide waits for the revert";

    // A pending slide keeps the test it was made with.
    m_dialog->ExceptCheck().setChecked(true);
    m_dialog->ColourList().setRowCount(0);
    Put({"a9dd", "b9dd", "c9dd"});  // drawn over the packed cells and beside them
    m_dialog->RevertButton().click();
    ASSERT_EQ(m_host->pastes.size(), 2u);
    EXPECT_EQ(m_host->pastes[1].point, QPoint(2, 3));
    // Row 1 was "0304", so its two packed cells came from columns 1 and 3. The b and the 9 now
    // drawn in columns 0 and 1 go back there, and the two d cells are dropped.
    EXPECT_EQ(Pasted(1), (TextRows{"a090", "0b09", "c009"}))
        << "the drawn cells at the packed cells' places, the freed cells' drawing dropped";
    EXPECT_TRUE(Idle());
}

TEST_F(SlideDrawDialog, WithExceptOnlyTheListedColoursArePacked) {
    m_dialog->ExceptCheck().setChecked(true);
    velmartest::TypeOnCalculator(3);
    m_dialog->AddButton().click();
    // Row 0 is the 0 that the list starts with; deleting it leaves the 3 alone.
    m_dialog->ColourList().selectRow(0);
    m_dialog->DeleteButton().click();
    ASSERT_EQ(Listed(), QStringList{u"3"_qs});
    m_dialog->DirectionButton(SlideDirection::Down).click();
    ASSERT_EQ(m_host->pastes.size(), 1u);
    // The 3 drops from row 1 to row 2 within its column. The cells of other colours are not packed
    // and come out as 0.
    EXPECT_EQ(Pasted(0), (TextRows{"0000", "0000", "0300"}));
}

TEST_F(SlideDrawDialog, AddRefusesAListedValueAndCancelStoresTheSettings) {
    EXPECT_EQ(Listed(), QStringList{u"0"_qs}) << "the default list";
    // The default list already holds 0, so this value is refused and only the 12 below makes the
    // list grow.
    velmartest::TypeOnCalculator(0);
    m_dialog->AddButton().click();
    velmartest::TypeOnCalculator(12);
    m_dialog->AddButton().click();
    EXPECT_EQ(Listed(), (QStringList{u"0"_qs, u"12"_qs}));

    m_dialog->DirectionButton(SlideDirection::Right).click();
    m_dialog->ExceptCheck().setChecked(true);
    m_dialog->show();
    // Cancel closes this dialog but stores its settings, unlike in the shape dialog, where it
    // discards them. The dialog object lives on, and the pending slide with it.
    m_dialog->CancelButton().click();
    EXPECT_FALSE(m_dialog->isVisible());
    EXPECT_TRUE(m_dialog->RevertButton().isEnabled()) << "the slide stays pending";
    EXPECT_EQ(GetSlideDrawParameters(0), 1);
    EXPECT_EQ(GetSlideDrawParameters(2), 2);
    QString colours;
    GetSlideDrawStringParameters(1, colours);
    // The colours are stored as one text joined by commas, from which the next dialog fills its
    // two rows.
    EXPECT_EQ(colours, u"0,12"_qs);

    CSlideDrawDlg again(*m_machine, std::make_unique<velmartest::FakeCommandHost>(), nullptr);
    EXPECT_TRUE(again.ExceptCheck().isChecked());
    EXPECT_EQ(again.ColourList().rowCount(), 2);
}

TEST_F(SlideDrawDialog, TheMiddleButtonSlidesAboutAMiddleLineInTheSelection) {
    // The selection spans columns 2 to 5, so a point at column 6 is already beside it, and a y of
    // 90 does no harm. `leftParts` counts the packed cells left of the middle in each row: at
    // column 4 the rows start with "10", "03" and "50", which gives 1, 1, 1. The first point wins
    // when it is within: in the last case column 2 gives zeros, where column 3 would give 1, 0, 1.
    const struct {
        const char* name;
        int hint;
        QPoint first;
        QPoint second;
        bool slides;
        std::vector<std::uint32_t> leftParts;
    } cases[] = {
        {.name = "the hint off",
         .hint = 0,
         .first = {4, 0},
         .second = {5, 0},
         .slides = false,
         .leftParts = {}},
        {.name = "no middle line",
         .hint = 1,
         .first = {-1, -1},
         .second = {-1, -1},
         .slides = false,
         .leftParts = {}},
        {.name = "both beside",
         .hint = 1,
         .first = {1, 3},
         .second = {6, 3},
         .slides = false,
         .leftParts = {}},
        {.name = "the second within",
         .hint = 1,
         .first = {9, 4},
         .second = {4, 90},
         .slides = true,
         .leftParts = {1, 1, 1}},
        {.name = "at the left edge",
         .hint = 1,
         .first = {2, 0},
         .second = {3, 0},
         .slides = true,
         .leftParts = {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SetHintParameters(HintMiddle, c.hint);
        m_host->middleLine = std::pair{c.first, c.second};
        // The revert at the end of a round pastes as well, so the record is emptied before the
        // next click is counted.
        m_host->pastes.clear();
        m_dialog->DirectionButton(SlideDirection::Middle).click();
        EXPECT_EQ(m_host->pastes.size(), c.slides ? 1u : 0u) << c.name;
        // The counts are null when no slide was made. A slide that was made has to be reverted, or
        // the next case's click would meet a disabled button.
        if (const velmar::SlideCounts* counts = m_dialog->PendingCounts()) {
            EXPECT_EQ(counts->lines, c.leftParts) << c.name;
            m_dialog->RevertButton().click();
        }
    }
}

TEST_F(SlideDrawDialog, NothingSlidesWithoutAViewOrASelection) {
    m_host->activeView = stitchbed::kViewTypeInvalid.toString();
    m_dialog->DirectionButton(SlideDirection::Up).click();
    m_host->activeView = u"VIEW_TYPE_KNIT"_qs;
    // Two rows high but no column wide, since left equals right, so it counts as no selection.
    m_host->range = platform::Rect{2, 3, 2, 5};
    m_dialog->DirectionButton(SlideDirection::Up).click();
    EXPECT_TRUE(m_host->pastes.empty());
    EXPECT_TRUE(Idle());
}

TEST_F(SlideDrawDialog, TheDirectionPicturesDiffer) {
    std::vector<QImage> pictures;
    for (const SlideDirection direction : kDirections) {
        const QImage picture = m_dialog->DirectionButton(direction).icon().pixmap(24, 24).toImage();
        ASSERT_FALSE(picture.isNull());
        // Each picture is compared with those before it, which covers all ten pairs of the five.
        for (const QImage& other : pictures) {
            EXPECT_NE(picture, other) << static_cast<int>(direction);
        }
        pictures.push_back(picture);
    }
}

// Not a check: renders the dialog in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='SlideDrawDialog.DISABLED*'.
TEST_F(SlideDrawDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        // This dialog gets a host of its own, because a dialog takes ownership of the one it is
        // given.
        CSlideDrawDlg dialog(*m_machine, std::make_unique<velmartest::FakeCommandHost>(), nullptr);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/dialog-shots/%1-slide-draw.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
