// The "Draw Tools" dock in the main window, on a real pattern document.
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PatternDocuments.h"
#include "app/tests/EditorWindowTest.h"
#include "app/views/PicView.h"
#include "app/workspace/SketchkitWorkSpace.h"
#include "drawing/tools/ClickTool.h"
#include "drawing/tools/Sketchkit.h"
#include "drawing/view/RangeCommands.h"
#include "language/LanguageHelper.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDockWidget>
#include <QMouseEvent>
#include <QTimer>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

using sketchkit::CSketchkit;

// These are button positions on a page, not command numbers. The first three match commands 40100
// to 40102, but the two do not run in step throughout: entry 30 of the tool table is command
// 40147.
constexpr int kMove = 0;
constexpr int kRectangleSelect = 1;
constexpr int kPen = 2;
constexpr int kZoomToOneOrMax = 4;

// The event goes straight to the widget and is handled before the call returns, so a test can
// check the result on its next line.
void press(QWidget& widget, QPoint at, Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent down(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton, held,
                     Qt::NoModifier);
    QApplication::sendEvent(&widget, &down);
}

// No button is held any more at this point, which is what Qt reports for the release of the only
// pressed one.
void release(QWidget& widget, QPoint at) {
    QMouseEvent up(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                   Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &up);
}

class SketchkitWorkSpaceTest : public EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        m_frame.action(command::New)->trigger();
        // Stops a test whose pattern failed to open, since the accessors below go through this
        // pointer.
        ASSERT_NE(m_documents.activeDocument(), nullptr);
    }

    // Looked up anew on each call, so after another pattern is opened or activated this and View()
    // mean that one.
    CTarvexDoc& Document() { return *m_documents.activeDocument(); }
    CPicView& View() { return *Document().GetActivePicView(); }
    CSketchkitWorkSpace& Tools() { return m_frame.sketchkitWorkSpace(); }
    CCustomToolBoxPage& Page(int page) { return *Tools().GetPage(page); }

    // A click on a button of the dock, as the user makes it.
    void ClickButton(int page, int index) {
        CCustomToolBoxButton& button = *Page(page).GetButton(index);
        press(button, {4, 4});
        release(button, {4, 4});
    }
};

TEST_F(SketchkitWorkSpaceTest, HasTheDrawingAndTheViewToolsAndTheMachineGroup) {
    EXPECT_EQ(m_frame.drawTools().widget(), &Tools());
    ASSERT_EQ(Tools().GetPageCount(), 3);
    EXPECT_EQ(Page(CSketchkitWorkSpace::kDrawPage).GetButtonCount(), 50);
    EXPECT_EQ(Page(CSketchkitWorkSpace::kViewPage).GetButtonCount(), 12);
    // The view tools act on each click instead of staying chosen, so their page repeats and its
    // buttons do not latch.
    EXPECT_TRUE(Page(CSketchkitWorkSpace::kViewPage).IsRepeat());
    EXPECT_FALSE(Page(CSketchkitWorkSpace::kViewPage).GetButton(0)->IsLatching());
    // The flat machine's tool bar serves every view.
    EXPECT_EQ(Page(CSketchkitWorkSpace::kCustomPage).GetButtonCount(), 20);
    EXPECT_EQ(Tools().GetSelectedToolId(), 40100u);

    m_frame.ClearFuncToolGroup();
    EXPECT_EQ(Tools().GetPageCount(), 2);
    // Deletion asked for with deleteLater waits for an event loop. This carries it out now, so the
    // removed group's widgets are destroyed within the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(SketchkitWorkSpaceTest, ThePencilButtonDrawsInTheView) {
    // The colour number and its display colour are set together on a copy, which is then written
    // back whole.
    sketchkit::DrawObjPropTag properties = Document().GetDrawObjProp();
    properties.colourIndex = kDrawnCode;
    Document().GetItemColor(kDrawnCode, properties.colour);
    Document().SetDrawObjProp(properties);
    View().OnZoom(8);
    View().ScrollToPosition({0, 0});

    ClickButton(CSketchkitWorkSpace::kDrawPage, kPen);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapePencil);
    EXPECT_EQ(Tools().GetSelectedToolId(), 40102u);
    EXPECT_EQ(Tools().GetPenBrushKind(), PenBrushKind::Line);

    QWidget& canvas = *View().viewport();
    // At zoom 8 a cell is 8 pixels wide, so 2 pixels in from its corner is still inside it.
    const auto at = [&](QPoint cell) { return View().DocToClient(cell) + QPoint(2, 2); };
    press(canvas, at({2, 3}));
    for (const QPoint cell : {QPoint(2, 3), QPoint(3, 3), QPoint(4, 3)}) {
        // A move has no button of its own; the held left button is what makes it part of the
        // stroke.
        QMouseEvent move(QEvent::MouseMove, at(cell), canvas.mapToGlobal(at(cell)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&canvas, &move);
    }
    release(canvas, at({4, 3}));

    for (const int x : {2, 3, 4}) {
        EXPECT_EQ(Document().GetCanvas(0)->pixelIndex(x, 3), kDrawnCode) << x;
    }
    EXPECT_EQ(Document().GetCanvas(0)->pixelIndex(5, 3), 0);
}

TEST_F(SketchkitWorkSpaceTest, AnUnknownCommandSelectsMoveAndAnswersThePreviousTool) {
    // The result is the command that was chosen before the call, so each expected value is the
    // tool of the previous step. Rectangle and Filled Rectangle differ by the filled flag in the
    // document's properties.
    EXPECT_EQ(Tools().SelectToolById(40106), 40100u);  // Rectangle, from Move
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeRect);
    EXPECT_FALSE(Document().GetDrawObjProp().filled);
    EXPECT_EQ(Tools().SelectToolById(40107), 40106u);  // Filled Rectangle
    EXPECT_TRUE(Document().GetDrawObjProp().filled);

    // The dock has no tool with this command, so it falls back to Move and lets go of button 7,
    // Filled Rectangle.
    EXPECT_EQ(Tools().SelectToolById(40199), 40107u);
    EXPECT_EQ(Page(CSketchkitWorkSpace::kDrawPage).GetSelected(), kMove);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
    EXPECT_FALSE(Page(CSketchkitWorkSpace::kDrawPage).GetButton(7)->IsPressed());
}

TEST_F(SketchkitWorkSpaceTest, WithoutDrawingOnlyMoveAndRectangleSelectAreTaken) {
    Document().SetEnabledDraw(false);
    ClickButton(CSketchkitWorkSpace::kDrawPage, kRectangleSelect);
    EXPECT_EQ(CSketchkit::CurrentShape(), 13);

    // A pressed "Pen" is refused: the button pressed before stays.
    ClickButton(CSketchkitWorkSpace::kDrawPage, kPen);
    CCustomToolBoxPage& page = Page(CSketchkitWorkSpace::kDrawPage);
    EXPECT_EQ(page.GetSelected(), kRectangleSelect);
    EXPECT_TRUE(page.GetButton(kRectangleSelect)->IsPressed());
    EXPECT_FALSE(page.GetButton(kPen)->IsPressed());
    EXPECT_EQ(CSketchkit::CurrentShape(), 13);

    // Chosen by command it changes nothing either, not even back to the
    // button pressed before the last one.
    EXPECT_EQ(Tools().SelectToolById(40102), 40101u);
    // The refusal keeps the current tool and does not fall back to Move, as an unknown command
    // does.
    EXPECT_EQ(page.GetSelected(), kRectangleSelect);
    EXPECT_EQ(CSketchkit::CurrentShape(), 13);

    // The same on the right click, which would open the tool's options.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, {4, 4},
                           page.GetButton(kPen)->mapToGlobal(QPoint(4, 4)));
    // Sent straight to the refused button. The chosen tool must stay and no message box may come
    // up.
    QApplication::sendEvent(page.GetButton(kPen), &menu);
    EXPECT_EQ(page.GetSelected(), kRectangleSelect);
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    ClickButton(CSketchkitWorkSpace::kDrawPage, kMove);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
}

TEST_F(SketchkitWorkSpaceTest, ZoomToOneOrMaxToggles) {
    View().OnZoom(1.5F);  // the whole part is 1: to the largest zoom
    ClickButton(CSketchkitWorkSpace::kViewPage, kZoomToOneOrMax);
    // The largest zoom is read from the view and kept, so the third click can be checked against
    // it: the clicks give largest, 1 and largest again.
    const float largest = View().GetZoomRatio();
    EXPECT_GT(largest, 2.0F);
    EXPECT_FALSE(Page(CSketchkitWorkSpace::kViewPage).GetButton(kZoomToOneOrMax)->IsPressed());
    ClickButton(CSketchkitWorkSpace::kViewPage, kZoomToOneOrMax);
    EXPECT_FLOAT_EQ(View().GetZoomRatio(), 1.0F);
    ClickButton(CSketchkitWorkSpace::kViewPage, kZoomToOneOrMax);
    EXPECT_FLOAT_EQ(View().GetZoomRatio(), largest);

    Tools().SelectViewTool(40308);  // zoom out
    EXPECT_LT(View().GetZoomRatio(), largest);
}

TEST_F(SketchkitWorkSpaceTest, ANewDocumentTakesTheToolOrMoveWhenItRefusesIt) {
    Tools().SelectToolById(40104);  // Line
    // Changes the shape without telling the dock, which still has Line chosen. ReselectTool must
    // bring the shape back in step with the dock.
    sketchkit::CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
    m_frame.ReselectTool();
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeLine);

    // Line is now refused. On reselection the dock moves to Move, whereas a tool refused when
    // chosen by hand leaves the old one in place.
    Document().SetEnabledDraw(false);
    m_frame.ReselectTool();
    EXPECT_EQ(Tools().GetSelectedToolId(), 40100u);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeSelect);
}

// The modal windows that came up while `act` ran, each closed unanswered.
template <typename Act>
int ModalWindowsDuring(Act act) {
    int shown = 0;
    QTimer closer;
    // With interval 0 the timer fires whenever the event loop is idle, including the loop a modal
    // window runs. That is how a window is closed while act is still waiting inside it.
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget* window = QApplication::activeModalWidget()) {
            ++shown;
            window->close();
        }
    });
    closer.start();
    act();
    // Gives the timer a turn for a window that act opened without waiting for it.
    QCoreApplication::processEvents();
    return shown;
}

// Rotate turns the range of the page, asking for its settings first; while
// a new pattern's views come up, the pattern with the range is still the
// active one.
TEST_F(SketchkitWorkSpaceTest, AToolThatActsOnBeingChosenWaitsInANewPattern) {
    constexpr std::uint32_t kRotateTool = 40143;
    // The tool is chosen before there is a range and the range is made after, so the new pattern
    // is what could set the tool off.
    Tools().SelectToolById(kRotateTool);
    sketchkit::SelectRange(View(), {1, 1, 5, 5});
    // Without a range Rotate would have nothing to ask about, and a count of 0 windows would prove
    // nothing.
    ASSERT_NE(Document().GetRangeObject(View().GetPageIndex(), View().GetAttachIndex()), nullptr);

    EXPECT_EQ(ModalWindowsDuring([this] { m_frame.action(command::New)->trigger(); }), 0);
    // Shows that the second pattern really opened and was not held up, with the tool still chosen
    // for it.
    ASSERT_EQ(m_documents.documents().size(), 2u);
    EXPECT_EQ(Tools().GetSelectedToolId(), kRotateTool);
    EXPECT_EQ(CSketchkit::CurrentShape(), sketchkit::kShapeRotate);
}

TEST_F(SketchkitWorkSpaceTest, AFallBackMovesThePressedButton) {
    Tools().SelectToolById(40109);  // Filled Round Rectangle
    // The call names shapes, not commands. Filled Round Rectangle has the round rectangle's shape,
    // so its button 9 is the one let go.
    Tools().SwitchToolButton(sketchkit::kShapeRoundRect, sketchkit::kShapeSelect);
    CCustomToolBoxPage& page = Page(CSketchkitWorkSpace::kDrawPage);
    EXPECT_EQ(page.GetSelected(), kMove);
    EXPECT_TRUE(page.GetButton(kMove)->IsPressed());
    EXPECT_FALSE(page.GetButton(9)->IsPressed());
}

TEST_F(SketchkitWorkSpaceTest, SettingsChangeTheToolWords) {
    // The two settings reach only some tools: hiding applies to Rectangle Select but not to Text
    // at 19, and Move does not embed even while embedding is on.
    Tools().SetHideRange(true);
    Tools().SetEnabledEmbed(true);
    EXPECT_TRUE(Tools().GetTool(kRectangleSelect).hideRange);
    EXPECT_FALSE(Tools().GetTool(19).hideRange) << "Text keeps the range";
    EXPECT_FALSE(Tools().GetTool(kMove).embedOnSelect);
    Tools().SetHideRange(false);
    EXPECT_FALSE(Tools().GetTool(kMove).hideRange);
    EXPECT_EQ(Tools().GetToolTable().size(), 50u);
    EXPECT_EQ(Tools().GetToolTable()[30].command, 40147u);
}

TEST_F(SketchkitWorkSpaceTest, ResizingTheDockStoresItsWidth) {
    // Finishes the first layout, so that the resize starts from a settled window. The second call
    // lets the new size reach the dock's content, which stores it.
    QApplication::processEvents();
    m_frame.resizeDocks({&m_frame.drawTools()}, {260}, Qt::Horizontal);
    QApplication::processEvents();
    // Allows 4 pixels either way, as the stored width need not equal the width asked for the dock.
    EXPECT_NEAR(GetMainParameters(MainSketchkitWidth), 260, 4);
}

TEST(SketchkitLabels, ALabelCarriesTheToolsShortcut) {
    // Uses no main window, so the test starts the language manager itself. The language and the
    // key are set before the dock is made, and its labels are then read as built.
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"English"_qs));
    ASSERT_TRUE(CLanguageHelper::SetAcceleratorKey('P', 0, 40102, 0));
    CSketchkitWorkSpace tools({});
    EXPECT_EQ(tools.GetPage(0)->GetButton(kPen)->toolTip(), u"Pen\nAccelerator Key:P"_qs);
    // Move has no key set, so its label is the bare name with no second line.
    EXPECT_EQ(tools.GetPage(0)->GetButton(kMove)->toolTip(), u"Move"_qs);
    // The key and the language manager are reached through static functions and are not tied to
    // this test, so both are put away for the tests that follow.
    CLanguageHelper::DelAcceleratorKey(40102, 0);
    CLanguageHelper::StopLanguageManager();
}

}  // namespace
}  // namespace tarvex
