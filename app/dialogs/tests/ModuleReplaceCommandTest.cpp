// Alt+F8 and Alt+F7 in the editor's main window: module replace of a
// repeated motif undone in one step, and the colour finder of the view.
#include "app/dialogs/ColorFindDlg.h"
#include "app/dialogs/ModuleReplaceDlg.h"
#include "app/frame/ViewCommands.h"
#include "app/tests/EditorWindowTest.h"
#include "drawing/view/RangeCommands.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "tests/support/TextCanvas.h"

#include <QAction>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <array>

namespace tarvex {
namespace {

using vektest::TextRows;

// Both blocks are 3 x 2, as a find block and its replacement must share one size. The new block
// uses the codes 4 and 5, which the motif lacks, so a replaced place cannot be mistaken for an old
// one.
const TextRows kMotif{"123", "321"};
const TextRows kNewMotif{"444", "454"};
// The first three motifs touch, covering columns 1 to 3, 4 to 6 and 7 to 9, so matches side by
// side are covered; the fourth stands alone further down.
constexpr std::array<QPoint, 4> kMotifs{QPoint(1, 1), QPoint(4, 1), QPoint(7, 1), QPoint(2, 5)};
constexpr QPoint kNewAt{12, 8};
constexpr QSize kMotifSize{3, 2};

class ModuleReplaceCommand : public EditorWindowTest {
protected:
    QImage& Canvas() { return *m_documents.activeDocument()->GetCanvas(0); }
    // Copies one byte per cell straight into the image, past the view and its edits. There is no
    // clipping, so the block has to fit into the canvas at `at`.
    void Paint(QPoint at, const TextRows& rows) {
        const QImage cells = vektest::canvasFromText(rows);
        for (int y = 0; y < cells.height(); ++y) {
            std::copy_n(cells.constScanLine(y), cells.width(),
                        Canvas().scanLine(at.y() + y) + at.x());
        }
    }
    TextRows CellsAt(QPoint at) {
        return vektest::textOfCanvas(Canvas().copy(QRect(at, kMotifSize)));
    }
    // A pattern with the motif repeated and the block to put in its place,
    // in the active window, where the keys reach their commands.
    void NewMotifPattern() {
        NewPattern();
        m_frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
        ActiveView().OnZoom(8);
        ActiveView().ScrollToPosition({0, 0});
        // Blanked first, so that the cells in use are exactly the blocks painted below.
        Canvas().fill(0);
        for (const QPoint at : kMotifs) {
            Paint(at, kMotif);
        }
        Paint(kNewAt, kNewMotif);
        // The cells were written without the view taking part, so it has to be told to repaint.
        ActiveView().viewport()->update();
    }
    static void Click(QWidget& dialog, const QString& button) {
        auto* pushed = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(pushed, nullptr) << button.toStdString();
        pushed->click();
    }
    void SelectBlockAt(QPoint at) {
        // The right and bottom edges are one past the block: (1, 1) gives the rectangle 1, 1, 4, 3
        // for three columns and two rows.
        sketchkit::SelectRange(ActiveView(), {at.x(), at.y(), at.x() + 3, at.y() + 2});
    }
    // Alt+F8, and both blocks taken with the dialog's buttons; null when no
    // dialog came.
    CModuleReplaceDlg* OpenWithBlocks() {
        ActiveView().setFocus();
        QTest::keyClick(&ActiveView(), Qt::Key_F8, Qt::AltModifier);
        CModuleReplaceDlg* dialog = ActiveView().GetModuleReplaceDlg();
        if (dialog == nullptr) {
            return nullptr;
        }
        // Each button takes whatever is selected when it is clicked, so every selection has to
        // come right before its click.
        SelectBlockAt(kMotifs[0]);
        Click(*dialog, u"findWhat"_qs);
        SelectBlockAt(kNewAt);
        Click(*dialog, u"replaceWith"_qs);
        // The selection is removed because Replace searches just the selected cells when there are
        // some; left in place, it would confine the search to the new block.
        m_documents.activeDocument()->RemoveRangeObj(ActiveView().GetPageIndex(),
                                                     ActiveView().GetAttachIndex());
        return dialog;
    }
};

TEST_F(ModuleReplaceCommand, AltF8ReplacesEveryMotifAndOneUndoBringsThemAllBack) {
    NewMotifPattern();
    const QImage before = Canvas().copy();
    CModuleReplaceDlg* opened = OpenWithBlocks();
    ASSERT_NE(opened, nullptr);
    CModuleReplaceDlg& dialog = *opened;
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_frame.GetSelectedToolId(), 40100u) << "the Move tool";

    // The replacement ends the dialog as far as the view is concerned, so `dialog` is not used
    // after this click.
    Click(dialog, u"replace"_qs);
    for (const QPoint at : kMotifs) {
        EXPECT_EQ(CellsAt(at), kNewMotif);
    }
    EXPECT_EQ(ActiveView().GetModuleReplaceDlg(), nullptr);
    // Lets the events left by the replacement run before Undo is triggered, as they would between
    // two actions of a user.
    QApplication::processEvents();
    // Triggered once for four motifs: the canvas equals the copy again only if all of them went
    // into one undo step.
    m_frame.action(command::Undo)->trigger();
    EXPECT_EQ(Canvas(), before);
}

// With nothing selected the whole data area is listed: 0 from the blank cells, 1 to 3 from the
// motif, 4 and 5 from the new block, six codes in all.
TEST_F(ModuleReplaceCommand, AltF7ListsTheColoursOfThePattern) {
    NewMotifPattern();
    ActiveView().setFocus();
    QTest::keyClick(&ActiveView(), Qt::Key_F7, Qt::AltModifier);
    CColorFindDlg* dialog = ActiveView().GetColorFindDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->States().size(), 6u) << "the codes 0 to 5 of the data area";
}

// Not a check: the main window with the dialog over the pattern before and
// after the replacement, in English and in Chinese, as PNG files under
// /tmp/pattern-dialog-shots/. Run with --gtest_also_run_disabled_tests
// --gtest_filter='*DISABLED_Shots*'.
TEST_F(ModuleReplaceCommand, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/pattern-dialog-shots"_qs;
    QDir().mkpath(folder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        NewMotifPattern();
        CModuleReplaceDlg* opened = OpenWithBlocks();
        ASSERT_NE(opened, nullptr);
        CModuleReplaceDlg& dialog = *opened;
        QApplication::processEvents();
        // Grabbing the main window leaves out the dialog, which is a window of its own. It is
        // therefore grabbed separately and painted over the first picture, its screen position
        // mapped into the frame; the painter has to end before the pixmap is saved.
        const auto shot = [&](const QString& name) {
            QPixmap window = m_frame.grab();
            QPainter painter(&window);
            painter.drawPixmap(m_frame.mapFromGlobal(dialog.pos()), dialog.grab());
            painter.end();
            window.save(u"%1/%2-%3.png"_qs.arg(folder, language, name));
        };
        shot(u"window-before"_qs);
        Click(dialog, u"replace"_qs);
        QApplication::processEvents();
        m_frame.grab().save(u"%1/%2-window-after.png"_qs.arg(folder, language));
        // Closes the pattern, so that the next language starts from a new one.
        CloseAll();
    }
}

}  // namespace
}  // namespace tarvex
