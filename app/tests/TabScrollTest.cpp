// Scrolling a zoomed pattern: every row can be brought into view, and a tab
// shows the rows of the tab it replaces, also one that was never shown
// before.
#include "app/document/DocumentWindow.h"
#include "app/tests/EditorWindowTest.h"
#include "app/window/TarvexView.h"
#include "app/workspace/SketchkitWorkSpace.h"

#include <QScrollBar>
#include <QTabWidget>

namespace tarvex {
namespace {

constexpr std::uint32_t kZoomInTool = 40300;

class TabScrollTest : public EditorWindowTest {
protected:
    // The shape, its 120 × 160 size and the window size are set before NewPattern(), so that the
    // pattern and its view are created with them. The height of 160 is what the row numbers in the
    // tests below are based on.
    void SetUp() override {
        EditorWindowTest::SetUp();
        SetVelmarParameters(VelmarShapeSelect, kFreeShapeSize);
        SetVelmarParameters(VelmarShapeWidth, 120);
        SetVelmarParameters(VelmarShapeHeight, 160);
        // Smaller than the size a tab starts with before it is first shown.
        m_frame.resize(800, 600);
        NewPattern();
        QApplication::processEvents();
    }

    QTabWidget& Tabs() {
        return *m_documents.activeDocument()->GetWindow()->TabView()->findChild<QTabWidget*>();
    }

    static constexpr int kFreeShapeSize = 6;
};

TEST_F(TabScrollTest, ATabShownForTheFirstTimeShowsTheRowsOfTheTabBefore) {
    CPicView& knit = ActiveView();
    knit.OnZoom(4);
    // A point 10 pixels above the lower edge. The mouse move tells the view where the pointer is,
    // so that the two zoom steps below work about this low point instead of the middle.
    const QPoint low(20, knit.viewport()->height() - 10);
    QMouseEvent move(QEvent::MouseMove, low, knit.viewport()->mapToGlobal(low), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(knit.viewport(), &move);
    m_frame.sketchkitWorkSpace().SelectViewTool(kZoomInTool);
    m_frame.sketchkitWorkSpace().SelectViewTool(kZoomInTool);
    knit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    // The document row at the upper edge of the view after scrolling to the end; the other tabs
    // are measured against it.
    const int topRow = knit.ClientToDoc(QPoint(0, 0)).y();

    for (int tab = 1; tab < Tabs().count(); ++tab) {
        Tabs().setCurrentIndex(tab);
        QApplication::processEvents();
        // ActiveView() is asked again for each tab because `knit` stays the view of the tab the
        // test began in.
        EXPECT_EQ(ActiveView().ClientToDoc(QPoint(0, 0)).y(), topRow) << "tab " << tab;
    }
}

TEST_F(TabScrollTest, AfterZoomingInAboutALowPointTheTopRowScrollsIntoView) {
    CPicView& knit = ActiveView();
    knit.OnZoom(4);
    const QPoint low(20, knit.viewport()->height() - 10);
    QMouseEvent move(QEvent::MouseMove, low, knit.viewport()->mapToGlobal(low), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(knit.viewport(), &move);
    m_frame.sketchkitWorkSpace().SelectViewTool(kZoomInTool);
    m_frame.sketchkitWorkSpace().SelectViewTool(kZoomInTool);
    QApplication::processEvents();

    knit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    // Document rows count from 0 at the top, the pattern's own row numbers from 1 at the bottom:
    // with 160 rows, y = 0 is row 160 and y = 159 is row 1.
    EXPECT_EQ(knit.ClientToDoc(QPoint(0, 0)).y(), 0) << "the top row, 160, is in view";
    knit.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
    const QPoint bottomLeft(0, knit.viewport()->height() - 1);
    // At least, not equal: the view may reach past the last row, and then the lowest pixel line
    // lies below y = 159.
    EXPECT_GE(knit.ClientToDoc(bottomLeft).y(), 159) << "the bottom row, 1, is in view";
}

}  // namespace
}  // namespace tarvex
