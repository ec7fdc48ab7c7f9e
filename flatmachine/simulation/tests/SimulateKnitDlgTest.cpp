/*
 * Opens the knitting window on a made-up replay and drives it the way a user or the owning page
 * would, by keys, clicks, buttons and row messages. Opened() builds the pages, hands the window
 * its three callbacks and shows it; each test then compares the display, the line scroll bar or
 * the stored settings with what is expected. Rows travel both ways: the window sends them to its
 * owner, a RowReceiver, and the test sends them back as WM_LOCATE_ROW. Settings that a test wants
 * in force from the start must be stored before Opened().
 */
#include "flatmachine/simulation/SimulateKnitDlg.h"

#include "flatmachine/cntview/RowNavigation.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/simulation/SimulateStatDlg.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/ReplayPages.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/SimulationSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <numeric>

#include <gtest/gtest.h>

namespace {

using namespace velmartest;
using velmar::CSimulateKnitDlg;
using velmar::tagCntRowLocate;

// Stands for the machine-file page: keeps the rows the window sends it.
class RowReceiver : public QWidget {
public:
    std::vector<tagCntRowLocate> received;

protected:
    void customEvent(QEvent* event) override {
        if (platform::WindowMessage* message = platform::WindowMessage::from(event)) {
            // The message's wParam holds the address of a row structure, so it is copied here and
            // the test can read it after the sender's structure is gone.
            received.push_back(*reinterpret_cast<const tagCntRowLocate*>(message->wParam()));
        }
    }
};

class SimulateKnitWindow : public StartedStore {
protected:
    // Sixty rows of jersey over a 40-column canvas, every tenth racked.
    std::unique_ptr<CSimulateKnitDlg> Opened() {
        PageSet set(40, 2);
        std::vector<int> columns(40);
        std::iota(columns.begin(), columns.end(), 0);
        for (const int x : columns) {
            set.Paint(1, {x});
        }
        // Racking 2 falls on rows 0, 10, 20, 30, 40 and 50. Even rows knit on the front and odd
        // rows on the back, so neighbouring lines differ.
        for (int row = 0; row < 60; ++row) {
            tagPellokCntPage& page = set.AddPage(0x80, row % 10 == 0 ? 2 : 0);
            page.speed = static_cast<std::uint8_t>(row % 30);
            PageSet::Work(page, 1, row % 2 == 0 ? kFront : kBack, 1, 1);
        }
        EXPECT_EQ(set.Load(), KnitLoadStatus::Loaded);
        // The callbacks give a carrier's colour, its yarn number (here the carrier itself) and the
        // option editing. The last one replaces the option dialog: it counts its calls, stores
        // icon size 2 and returns true, as if the user had pressed OK.
        auto dialog = std::make_unique<CSimulateKnitDlg>(
            set.TakeReplay(), [](int carrier) { return qRgb(40 * carrier, 200, 0); },
            [](int carrier) { return carrier; },
            [this](QWidget*) {
                ++m_optionEdits;
                SetSimulateKnitParameters(SimulateKnitIcon, 2);
                return true;
            },
            &m_owner);
        dialog->show();
        // Pending events are handled before the window is handed out, because the tests read the
        // frame's height and the number of visible lines straight away.
        QCoreApplication::processEvents();
        return dialog;
    }

    static void Press(QWidget& widget, Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }

    // The middle of line `line`'s front half at column `x` of the frame.
    static QPoint LinePoint(CSimulateKnitDlg& dialog, int line, int x) {
        const int height = dialog.Frame().height();
        const int lineHeight = dialog.Display().Geometry().LineHeight();
        return {x, height - 1 - (line - dialog.Display().FirstLine()) * lineHeight - 3};
    }

    RowReceiver m_owner;
    int m_optionEdits = 0;
};

TEST_F(SimulateKnitWindow, OpensOnTheFirstLinesWithTheCurrentLinesValues) {
    const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
    EXPECT_EQ(dialog->windowTitle(), u"Simulate Knit"_qs);
    const velmar::SimulateDisplay& display = dialog->Display();
    ASSERT_GT(display.VisibleLines(), 0);
    EXPECT_EQ(display.FirstLine(), 0);
    EXPECT_EQ(dialog->LineBar().value(), display.LineScrollMaximum());
    EXPECT_EQ(dialog->RackingValue().text(), display.Line(0)->GetRackingText());
    EXPECT_FALSE(dialog->Value(0).IsEditable());
    EXPECT_EQ(dialog->Value(5).GetMaximum(), 1);
}

TEST_F(SimulateKnitWindow, KeysScrollByTheStepsAndF10CyclesTheIconSizes) {
    SetSimulateKnitParameters(SimulateKnitVert, 3);
    const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
    const int bottom = dialog->LineBar().value();
    Press(dialog->Frame(), Qt::Key_Up);
    EXPECT_EQ(dialog->Display().FirstLine(), 3);
    Press(dialog->Frame(), Qt::Key_PageDown);
    EXPECT_EQ(dialog->LineBar().value(), bottom);

    dialog->Display().SelectLine(2);
    const int firstSize = dialog->Display().Options().IconSize;
    std::vector<int> sizes;
    // The fourth press has to come back to the size the window opened with, which closes the
    // cycle. The cache must be empty after every press, so that nothing kept for the former size
    // is drawn, and the selected line must survive.
    for (int press = 0; press < 4; ++press) {
        Press(dialog->Frame(), Qt::Key_F10);
        sizes.push_back(dialog->Display().Options().IconSize);
        EXPECT_TRUE(dialog->Display().Cache().empty());
    }
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 3, firstSize}));
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitIcon), firstSize);
    EXPECT_EQ(dialog->Display().CurrentLine(), 2);
}

TEST_F(SimulateKnitWindow, ADoubleClickSendsTheRowAndThePageRowComesBack) {
    const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
    velmartest::doubleClick(dialog->Frame(), LinePoint(*dialog, 4, 5));
    ASSERT_FALSE(m_owner.received.empty());
    const tagCntRowLocate& sent = m_owner.received.back();
    EXPECT_EQ(sent.kind, tagCntRowLocate::RowIndex);
    // The value sent is one less than the line's Row. In the other direction, below, a value of 41
    // selects the line whose Row is 41, so the two must not be treated alike.
    EXPECT_EQ(sent.value, dialog->Display().Line(4)->Row - 1);
    EXPECT_EQ(sent.markPat, 1);
    EXPECT_EQ(sent.markKnit, 1);
    EXPECT_EQ(sent.syncSimulation, 0);
    EXPECT_EQ(dialog->Display().CurrentLine(), 4);

    const tagCntRowLocate pageRow{.kind = tagCntRowLocate::RowIndex, .value = 41};
    EXPECT_EQ(platform::sendWindowMessage(dialog.get(), CSimulateKnitDlg::WM_LOCATE_ROW,
                                          reinterpret_cast<std::uintptr_t>(&pageRow), 0, nullptr),
              0);
    EXPECT_EQ(dialog->Display().Line(dialog->Display().CurrentLine())->Row, 41);
    EXPECT_EQ(dialog->LineBar().value(), dialog->Display().LineScrollPosition());
    // A locate message of another kind is answered with -1, where a handled one gives 0.
    const tagCntRowLocate other{.kind = tagCntRowLocate::PatLine, .value = 1};
    EXPECT_EQ(platform::sendWindowMessage(dialog.get(), CSimulateKnitDlg::WM_LOCATE_ROW,
                                          reinterpret_cast<std::uintptr_t>(&other), 0, nullptr),
              -1);
}

TEST_F(SimulateKnitWindow, YarnProportionListsTheCarrierThatKnitted) {
    const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
    std::vector<velmar::tagYarnProportion> shown;
    // The handler is set up before the click, since the click opens a modal dialog and returns
    // only once that is closed. It copies the rows out because the dialog does not outlive the
    // click.
    vektest::whenModal<velmar::CSimulateStatDlg>([&shown](velmar::CSimulateStatDlg& stat) {
        shown = stat.Rows();
        stat.reject();
    });
    dialog->ProportionButton().click();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].ColorNo, 1);
    // Its whole share, less what truncating its circles drops.
    EXPECT_GT(shown[0].Proportion, 9900);
    EXPECT_LE(shown[0].Proportion, 10000);
}

TEST_F(SimulateKnitWindow, KeptOptionsAreDrawnAtOnce) {
    const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
    dialog->OptionButton().click();
    EXPECT_EQ(m_optionEdits, 1);
    EXPECT_EQ(dialog->Display().Options().IconSize, 2);
    // A line takes two beds, hence the second division. A frame 500 high with beds of 12 shows 500
    // / 12 = 41 beds, which makes 20 whole lines.
    EXPECT_EQ(dialog->Display().VisibleLines(),
              dialog->Frame().height() / velmar::MetricsOf(2).BedHeight / 2);
}

// Not a check: renders the window in English and in Chinese as PNG files
// under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='SimulateKnitWindow.DISABLED*'.
TEST_F(SimulateKnitWindow, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is chosen before the window is built, so that the window's texts are made
        // in it.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        const std::unique_ptr<CSimulateKnitDlg> dialog = Opened();
        velmartest::click(dialog->Frame(), LinePoint(*dialog, 2, 300));
        dialog->grab().save(u"/tmp/dialog-shots/%1-simulate-knit.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
