// The function-line view's cell tip in the main window: it belongs to the
// cells under the pointer and goes as soon as the pointer can no longer be
// over them.
#include "app/tests/EditorWindowTest.h"
#include "app/views/CellToolTip.h"
#include "app/views/MirrorView.h"
#include "settings/groups/MainSettings.h"

#include <QDialog>

#include <functional>

namespace tarvex {
namespace {

class CellTipWindowTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        SetHintParameters(HintDisplay, 1);
        NewPattern();
        QApplication::processEvents();
    }

    CFuncView& FuncView() { return *m_documents.activeDocument()->GetFuncView(); }

    // A move of the pointer over a cell of the function-line view.
    const CCellToolTip& PointAtACell() {
        CFuncView& view = FuncView();
        const QPoint client = view.DocToClient(QPoint(3, 3)) + QPoint(1, 1);
        QMouseEvent move(QEvent::MouseMove, client, view.viewport()->mapToGlobal(client),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view.viewport(), &move);
        return view.GetCellTip();
    }
};

TEST_F(CellTipWindowTest, TheTipGoesWhenThePointerLeavesTheViewHidesOrABoxBlocksTheWindow) {
    const struct {
        const char* name;
        std::function<void(CFuncView& view, QWidget& window)> then;
    } cases[] = {
        {.name = "the pointer leaves the cells",
         .then =
             [](CFuncView& view, QWidget&) {
                 QEvent leave(QEvent::Leave);
                 QApplication::sendEvent(view.viewport(), &leave);
             }},
        {.name = "a modal box opens",
         .then =
             [](CFuncView&, QWidget& window) {
                 QDialog box(&window);
                 box.setWindowModality(Qt::ApplicationModal);
                 box.show();
                 QApplication::processEvents();
             }},
        {.name = "the view hides", .then = [](CFuncView& view, QWidget&) { view.hide(); }},
    };
    for (const auto& c : cases) {
        FuncView().show();
        const CCellToolTip& tip = PointAtACell();
        ASSERT_TRUE(tip.IsActive()) << c.name << ": a cell under the pointer shows its tip";
        c.then(FuncView(), m_frame);
        EXPECT_FALSE(tip.IsActive()) << c.name;
        EXPECT_FALSE(tip.isVisible()) << c.name;
    }
}

}  // namespace
}  // namespace tarvex
