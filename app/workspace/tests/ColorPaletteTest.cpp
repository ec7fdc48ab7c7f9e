// The "Color and Pen" pane in the editor's main window: a new pattern fills
// it with its machine's colours, and the colour chosen there is the one the
// drawing tools paint with.
#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "app/workspace/ColorToolBoxButton.h"
#include "app/workspace/ColorWorkSpace.h"
#include "drawing/tools/ClickTool.h"
#include "platform/folders/FolderRules.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"

#include <QDialog>
#include <QDir>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

namespace tarvex {
namespace {

// The flat machine's knit bar has 52 colours; colour 14 stands at
// position 6.
constexpr int kKnitColours = 52;

class ColorPaletteTest : public EditorWindowTest {
protected:
    CColorWorkSpace& Palette() { return m_frame.colorWorkSpace(); }
    // ColorPage is null once the patterns are closed, so a pattern must be open before this or
    // ClickColour is used.
    CColorToolBoxPage& Page() { return *Palette().ColorPage(); }

    // Clicks the palette's button of colour `colour`, turning pages until it
    // shows.
    void ClickColour(int colour) {
        // Pages wrap, so the search may start on any page. The bound allows one look more than
        // there are pages, enough to see them all before failing.
        for (int turn = 0; turn <= Page().Paging().GetPageCount(); ++turn) {
            for (int button = 0; button < Page().GetButtonCount(); ++button) {
                auto* shown = static_cast<CColorToolBoxButton*>(Page().GetButton(button));
                // The style test leaves out the row's other buttons, such as the one showing the
                // current colour, which could match by number.
                if (shown->GetStyle() == CColorToolBoxButton::kColourStyle &&
                    shown->GetColor() == colour) {
                    click(*shown);
                    return;
                }
            }
            Page().TurnPage(1);
        }
        ADD_FAILURE() << "no button shows colour " << colour;
    }

    // Sends the events straight to the button, so its handlers have run when the call returns. The
    // left button counts as held during the press but not during the release, as Qt reports a real
    // click.
    static void click(QWidget& button) {
        const QPointF centre = QRectF(button.rect()).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, centre, button.mapToGlobal(centre), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(&button, &event);
        }
    }
};

TEST_F(ColorPaletteTest, TheChosenColourIsWhatThePencilDraws) {
    CTarvexDoc& document = NewPattern();
    ASSERT_NE(Palette().ColorPage(), nullptr) << "the new pattern filled the palette";
    EXPECT_EQ(Palette().GetColorCount(), kKnitColours);
    EXPECT_EQ(document.GetDrawObjProp().colourIndex, 1) << "the bar's own selection";

    ClickColour(14);
    EXPECT_EQ(Palette().GetSelectedColor(), 14);
    // The number and the display colour must change together, since the properties carry both to
    // the tools.
    const sketchkit::DrawObjPropTag properties = document.GetDrawObjProp();
    EXPECT_EQ(properties.colourIndex, 14);
    QRgb display = 0;
    document.GetItemColor(14, display);
    EXPECT_EQ(properties.colour, display);

    CPicView& view = ActiveView();
    view.OnZoom(8);
    view.ScrollToPosition({0, 0});
    view.SetSketchkit(sketchkit::kShapePencil, true, false, false);
    const std::vector<QPoint> stroke{{2, 3}, {3, 3}, {4, 3}};
    DrawAcross(stroke);
    for (const QPoint cell : stroke) {
        EXPECT_EQ(Code(document, cell), 14);
    }
    EXPECT_EQ(Code(document, {5, 3}), 0);

    // The next tab swaps the bar of 52 colours for one of 32. The choice is compared by colour
    // number, because the same position may mean another colour in the new bar.
    document.ActivateNextTab();
    EXPECT_EQ(Palette().GetColorCount(), 32) << "the intarsia view has the carriers' bar";
    EXPECT_EQ(Palette().GetSelectedColor(), 14) << "which has the pattern's colour too";
}

TEST_F(ColorPaletteTest, ColorAlignPutsTheCurrentColourAtEitherEnd) {
    SetMainParameters(MainColorAlign, 1);
    NewPattern();
    // The number of colours depends on the room, so the indices are counted from it. With
    // alignment 1 the current colour is button colours + 2, and the button after it ends flush
    // with the width the page asks for.
    const int colours = Page().Paging().GetColoursPerPage();
    auto* current = static_cast<CColorToolBoxButton*>(Page().GetButton(colours + 2));
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->GetStyle(), CColorToolBoxButton::kCurrentColourStyle);
    EXPECT_GT(current->x(), Page().GetButton(colours)->x()) << "right of the last colour";
    EXPECT_EQ(Page().GetButton(colours + 3)->x() + Page().CellSize(), Page().sizeHint().width());

    // The changed setting is read off the palette made for the next pattern, so the open one is
    // closed first. The answer is queued before CloseAll, which needs it while it runs.
    SetMainParameters(MainColorAlign, 0);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    CloseAll();
    NewPattern();
    // Closing the patterns took the old page away, so the button is fetched again. The row now
    // opens with the current colour, and button 3 is already a colour.
    current = static_cast<CColorToolBoxButton*>(Page().GetButton(0));
    EXPECT_EQ(current->GetStyle(), CColorToolBoxButton::kCurrentColourStyle);
    EXPECT_EQ(current->x(), 0) << "at the left end";
    EXPECT_EQ(static_cast<CColorToolBoxButton*>(Page().GetButton(3))->GetStyle(),
              CColorToolBoxButton::kColourStyle);
}

TEST_F(ColorPaletteTest, DigitsStepsAndTheCalculatorChooseColourNumbers) {
    CTarvexDoc& document = NewPattern();
    std::uint32_t now = 10'000;
    // The clock reads now by reference, so time passes only where the test adds to it and the 800
    // ms limit is tested without waiting.
    Palette().SetClock([&now] { return now; });
    Palette().TypeColorDigit(1);
    now += 500;
    Palette().TypeColorDigit(4);
    EXPECT_EQ(document.GetDrawObjProp().colourIndex, 14) << "1 and 4 within 800 ms make 14";
    now += 900;
    Palette().TypeColorDigit(3);
    EXPECT_EQ(document.GetDrawObjProp().colourIndex, 3);

    // The steps go from position 0 back to 51 and on to 0 again. RestoreColor then returns to the
    // choice before the last one, which is 51.
    Palette().SelectColor(0);
    Palette().StepColor(-1);
    EXPECT_EQ(Page().Paging().GetSelectedPosition(), kKnitColours - 1);
    Palette().StepColor(1);
    EXPECT_EQ(Palette().GetSelectedColor(), 0);
    Palette().RestoreColor();
    EXPECT_EQ(Page().Paging().GetSelectedPosition(), kKnitColours - 1);

    int asked = -1;
    // Answers in place of the number entry and records the largest number offered. That is 249
    // although the bar has 52 colours, because the limit comes from the ids and not from their
    // count.
    Palette().SetColourEntry([&asked](int last, int) -> std::optional<int> {
        asked = last;
        return 14;
    });
    Palette().OnClickToolAlt(0, Page().CheckedButton());
    EXPECT_EQ(asked, 249) << "the colour numbers up to the bar's largest are offered";
    EXPECT_EQ(document.GetDrawObjProp().colourIndex, 14);
}

TEST_F(ColorPaletteTest, EachPatternKeepsItsColourAndThePenItsImages) {
    CTarvexDoc& first = NewPattern();
    ClickColour(5);
    SetPenBrushLineParameters(0, 7);  // the custom dash: 3 painted, 2 empty
    SetPenBrushLineParameters(1, 3);
    SetPenBrushLineParameters(2, 2);
    // The pen settings come before this line because choosing the tool builds the images from
    // them. Pixel (0, 0) lies in the painted part of the dash, so it holds index 5 and not 0.
    m_frame.SelectToolById(40102);  // the pen: a line tool
    ASSERT_NE(first.GetDrawObjProp().firstImage, nullptr);
    EXPECT_EQ(first.GetDrawObjProp().firstImage->pixelIndex(0, 0), 5);

    CTarvexDoc& second = NewPattern();
    EXPECT_EQ(second.GetDrawObjProp().colourIndex, 5) << "a new pattern takes the palette's";
    // The pen's images follow the active pattern: the second gets them in colour 3, and the first
    // is left with no pointer to them.
    ClickColour(3);
    EXPECT_EQ(first.GetDrawObjProp().firstImage, nullptr)
        << "the images went to the active pattern";
    ASSERT_NE(second.GetDrawObjProp().firstImage, nullptr);
    EXPECT_EQ(second.GetDrawObjProp().firstImage->pixelIndex(0, 0), 3);

    // The properties are read, changed and written back whole. OnlyCurrent keeps just the listed
    // colours visible, and the list handed to SetFillImage is empty, so even a pixel with index 3
    // ends with alpha 0.
    sketchkit::DrawObjPropTag copying = second.GetDrawObjProp();
    copying.copyColour = sketchkit::DrawObjPropTag::CopyColour::OnlyCurrent;
    second.SetDrawObjProp(copying);
    QImage copied(2, 1, QImage::Format_Indexed8);
    copied.setColorTable(second.GetStitchbed()->GetCanvasPalette({})->colorTable());
    copied.fill(3);
    m_frame.SetFillImage(*second.GetActivePicView(), copied, copied.colorTable(), {});
    ASSERT_NE(second.GetDrawObjProp().secondImage, nullptr) << "the fill copy takes the images";
    EXPECT_EQ(qAlpha(second.GetDrawObjProp().secondImage->pixel(1, 0)), 0);

    // subWindowList gives the windows in order of creation by default, so the front one holds the
    // first pattern.
    m_frame.mdiArea().setActiveSubWindow(m_frame.mdiArea().subWindowList().front());
    ASSERT_EQ(m_documents.activeDocument(), &first);
    EXPECT_EQ(Palette().GetSelectedColor(), 5) << "activating a pattern shows its colour";
    EXPECT_EQ(first.GetDrawObjProp().colourIndex, 5);

    // One answer for each of the two open patterns.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    CloseAll();
    EXPECT_EQ(Palette().ColorPage(), nullptr) << "closing the patterns empties the palette";
}

// The colour picker's click takes the palette to the colour item whose
// display colour the cell shows.
TEST_F(ColorPaletteTest, TheColourPickerSelectsTheColourOfTheCell) {
    CTarvexDoc& document = NewPencilPattern(14);
    DrawAcross({{2, 3}});
    // Moves the palette away from 14, so that the pick has something to change.
    ClickColour(1);
    ASSERT_EQ(Palette().GetSelectedColor(), 1);

    CPicView& view = ActiveView();
    view.SetSketchkit(sketchkit::kShapeColorPicker, true, false, false);
    DrawAcross({{2, 3}});
    EXPECT_EQ(Palette().GetSelectedColor(), 14);
    EXPECT_EQ(document.GetDrawObjProp().colourIndex, 14);
    EXPECT_EQ(Code(document, {2, 3}), 14) << "picking changes no cell";
}

// Flat Machine > Color Scheme as the user meets it in the editor: two
// colours changed, saved as "Mine" and applied; the editor started again
// shows them in the colour bar.
class ColorSchemeInTheEditor : public ColorPaletteTest {
protected:
    static constexpr int kFront = 1;
    static constexpr int kTuck = 14;

    // The editor as the next start of the program makes it, with a new pattern.
    struct Restarted {
        explicit Restarted(ApplicationProfile& profile)
            : documents(profile, vektest::programFolder()) {
            documents.attach(frame);
            frame.resize(1200, 900);
            frame.show();
            frame.action(command::New)->trigger();
            // Runs the waiting events, so the new pattern's bar is laid out before Shown grabs a
            // button.
            QApplication::processEvents();
        }
        // The centre of the colour's button in the bar.
        QRgb Shown(int colour) {
            // Looks only at the page in view, unlike ClickColour, so the colours asked for must be
            // on the page the new editor opens with.
            CColorToolBoxPage& page = *frame.colorWorkSpace().ColorPage();
            for (int button = 0; button < page.GetButtonCount(); ++button) {
                auto* shown = static_cast<CColorToolBoxButton*>(page.GetButton(button));
                if (shown->GetStyle() == CColorToolBoxButton::kColourStyle &&
                    shown->GetColor() == colour) {
                    // Paints the button as the user sees it. The centre is taken from the image,
                    // whose size can differ from the widget's on a scaled screen.
                    const QImage image = shown->grab().toImage();
                    return image.pixel(image.rect().center());
                }
            }
            ADD_FAILURE() << "no button shows colour " << colour;
            return 0;
        }

        // The frame is built from documents, so documents must be declared first; it is then also
        // destroyed last.
        PatternDocuments documents;
        MainFrame frame{documents};
    };

    void ApplyMine() {
        NewPattern();
        // Registered before the action is triggered, because a modal dialog holds up the trigger
        // until it closes.
        vektest::whenModal<QDialog>([](QDialog& dialog) {
            auto* grid = dialog.findChild<QTableWidget*>();
            ASSERT_NE(grid, nullptr);
            for (int row = 0; row < grid->rowCount(); ++row) {
                // Column 0 holds the colour number and column 1 its colour, so the rows are found
                // by number in whatever order they stand.
                const int number = grid->item(row, 0)->text().toInt();
                if (number == kFront || number == kTuck) {
                    // Red sits in the lowest byte here: 0x0000FF later shows as qRgb(255, 0, 0)
                    // and 0xFF0000 as qRgb(0, 0, 255).
                    grid->item(row, 1)->setData(
                        Qt::EditRole, number == kFront ? 0x0000FFu : 0xFF0000u);  // red, blue
                }
            }
            // The file name is queued before Save As asks for it. The captions are taken in order,
            // so the scheme is saved before it is applied.
            vektest::presenter().scriptFile(platform::userDataFolder() + u"CfgFiles/Mine.CSF"_qs);
            for (const QString& caption : {u"Save As"_qs, u"Apply"_qs}) {
                for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
                    if (button->text() == caption) {
                        button->click();
                    }
                }
            }
            dialog.reject();
        });
        MachineAction(m_frame, 43054)->trigger();
        // The running editor asks for a restart, so the colours are looked for in a second editor
        // on the same profile.
        EXPECT_EQ(vektest::presenter().boxes().back().text, u"please restart this program"_qs);
        vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
        CloseAll();
    }
};

TEST_F(ColorSchemeInTheEditor, AfterARestartTheBarShowsTheAppliedColours) {
    ApplyMine();
    Restarted editor(m_profile);
    EXPECT_EQ(editor.Shown(kFront), qRgb(255, 0, 0));
    EXPECT_EQ(editor.Shown(kTuck), qRgb(0, 0, 255));
}

// GoogleTest skips names that begin with DISABLED_ unless told to run them. This one checks
// nothing and only leaves a picture; the folder is made first because saving an image does not
// create it.
TEST_F(ColorSchemeInTheEditor, DISABLED_TheBarShot) {
    ApplyMine();
    Restarted editor(m_profile);
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    editor.frame.grab().save(u"/tmp/dialog-shots/color-scheme-in-the-bar.png"_qs);
}

}  // namespace
}  // namespace tarvex
