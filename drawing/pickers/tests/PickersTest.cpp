/*
 * Drives the colour, line, arrow and hatch pickers with simulated clicks, pointer moves and keys,
 * and checks both the resulting state and the messages sent to the parent. The usual path is to
 * open a pop-up from its picker, highlight an item, then end with a release or a key. Messages are
 * compared in order, because the parent follows a selection through them: a colour pop-up that
 * ends in a choice finishes with 2028, a cancelled one with 2029. Layout, placement and shading
 * rules are also tested directly, without opening a pop-up.
 */
#include "drawing/pickers/ArrowPicker.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/ColourPopupWnd.h"
#include "drawing/pickers/ColourTable.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/HatchWellWnd.h"
#include "drawing/pickers/LinePicker.h"
#include "drawing/pickers/MyTabCtrl.h"
#include "drawing/tests/PointerInput.h"
#include "platform/messages/WindowMessage.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QApplication>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using sketchkit::kAutomaticColour;
using sketchkit::Travel;

// One recorded message. The defaulted comparison covers all three fields, so whole message lists
// can be checked with a single EXPECT_EQ.
struct Message {
    int number;
    std::uintptr_t value;
    std::intptr_t controlId;

    bool operator==(const Message&) const = default;
};

// The parent of the pickers under test: keeps every numbered message.
class Recorder : public QWidget {
public:
    std::vector<Message> messages;

protected:
    void customEvent(QEvent* event) override {
        // Custom events that are not window messages give null here and are dropped, so the list
        // holds numbered messages only, in order of arrival.
        if (const auto* message = platform::WindowMessage::from(event)) {
            messages.push_back({message->number(), message->wParam(), message->lParam()});
        }
    }
};

using drawtest::moveTo;
using drawtest::press;
using drawtest::releaseAt;

using drawtest::openedPopup;

// A picker on a shown parent that records its messages.
template <typename Picker>
struct OnParent {
    // The parent is declared before the picker because members are initialised in this order and
    // the picker is constructed with the parent's address.
    Recorder parent;
    Picker* picker = new Picker(1095, &parent);

    OnParent() {
        picker->resize(80, picker->height());
        parent.show();
    }
    // Clicks the picker and answers its pop-up.
    template <typename Popup>
    Popup& open() {
        // The click has to open the pop-up before it returns, since the next line looks for it
        // right away. Tests end this pop-up themselves before they open another.
        picker->click();
        return openedPopup<Popup>();
    }
    // The numbers of the messages after the first `skip`.
    std::vector<int> numbers(std::size_t skip = 0) const {
        std::vector<int> numbers;
        for (std::size_t i = skip; i < parent.messages.size(); ++i) {
            numbers.push_back(parent.messages[i].number);
        }
        return numbers;
    }
};

QPoint middleOf(const sketchkit::ColourPopupLayout& layout, int item) {
    return layout.itemRect(item).center();
}

using Pickers = StartedStore;

TEST_F(Pickers, ReducedPopupHasAutomaticTheGridAndMoreColoursOnly) {
    OnParent<sketchkit::CColourPicker> on;
    // An empty text removes its row from the pop-up. The texts have to be cleared before the
    // click, which builds the layout.
    on.picker->m_strEffectText.clear();
    on.picker->m_strNoFillText.clear();
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    const sketchkit::ColourPopupLayout& layout = popup.layout();
    EXPECT_TRUE(layout.hasItem(sketchkit::kDefaultItem));
    EXPECT_TRUE(layout.hasItem(sketchkit::kCustomItem));
    EXPECT_TRUE(layout.itemRect(sketchkit::kEffectItem).isEmpty());
    EXPECT_TRUE(layout.itemRect(sketchkit::kNoFillItem).isEmpty());
    // Rows from top to bottom: "Automatic", the grid, "More Colours...".
    EXPECT_LT(layout.itemRect(sketchkit::kDefaultItem).bottom(), layout.itemRect(0).top());
    EXPECT_GT(layout.itemRect(sketchkit::kCustomItem).top(), layout.itemRect(39).bottom());
    // Probes every pixel of the window, so a hidden row that could still be hit, or a cell that
    // could not be reached, changes the set.
    std::set<int> hits;
    for (int y = 0; y < layout.windowSize().height(); ++y) {
        for (int x = 0; x < layout.windowSize().width(); ++x) {
            hits.insert(layout.itemAt({x, y}));
        }
    }
    EXPECT_FALSE(hits.contains(sketchkit::kEffectItem));
    EXPECT_FALSE(hits.contains(sketchkit::kNoFillItem));
    EXPECT_EQ(hits.size(), 43u);  // 40 cells, two rows and nothing
    press(popup, Qt::Key_Escape);
}

TEST_F(Pickers, FullPopupStacksItsRowsAndCellsWithoutOverlap) {
    const sketchkit::ColourPopupLayout layout(
        40, {.noFill = true, .automatic = true, .custom = true, .effect = true}, {200, 14}, 2);
    // The expected order from top to bottom. Cells 0 and 32 start the first and the last row of
    // the grid, which has eight cells to a row.
    const int order[] = {sketchkit::kNoFillItem, sketchkit::kDefaultItem, 0, 32,
                         sketchkit::kCustomItem, sketchkit::kEffectItem};
    for (std::size_t i = 1; i < std::size(order); ++i) {
        EXPECT_LE(layout.itemRect(order[i - 1]).bottom(), layout.itemRect(order[i]).top())
            << order[i];
    }
    // A text wider than the grid widens the window and every row.
    EXPECT_EQ(layout.windowSize().width(), 200 + 2 * 2);
    EXPECT_EQ(layout.itemRect(sketchkit::kCustomItem).width(), 200);
    EXPECT_EQ(layout.itemRect(sketchkit::kNoFillItem).width(), 200);
    const QRect effect = layout.itemRect(sketchkit::kEffectItem);
    EXPECT_LE(effect.bottom(), layout.windowSize().height());
}

TEST(ColourPopupLayout, ArrowKeysTravelThroughCellsAndTextRows) {
    using sketchkit::kCustomItem;
    using sketchkit::kDefaultItem;
    const sketchkit::ColourPopupRows all{.automatic = true, .custom = true};
    const sketchkit::ColourPopupRows gridOnly{};
    const sketchkit::ColourPopupRows customOnly{.custom = true};
    // Up and Down move by a row of eight, so 3 goes to 11, while Left and Right step through the
    // cells in index order across row ends. From 35, Down would reach 43, past the last cell 39,
    // so it goes to the custom row, or to cell 0 if there are no text rows. The rows present
    // decide where travel leaves the grid.
    const struct {
        const char* name;
        sketchkit::ColourPopupRows rows;
        int from;
        Travel move;
        int to;
    } cases[] = {
        {"default down", all, kDefaultItem, Travel::Down, 0},
        {"default up", all, kDefaultItem, Travel::Up, kCustomItem},
        {"default left", all, kDefaultItem, Travel::Left, kCustomItem},
        {"custom down", all, kCustomItem, Travel::Down, kDefaultItem},
        {"custom right without default", customOnly, kCustomItem, Travel::Right, 0},
        {"custom up", all, kCustomItem, Travel::Up, 39},
        {"cell down", all, 3, Travel::Down, 11},
        {"last row down", all, 35, Travel::Down, kCustomItem},
        {"last row down, grid only", gridOnly, 35, Travel::Down, 0},
        {"first row up", all, 3, Travel::Up, kDefaultItem},
        {"first row up without default", customOnly, 3, Travel::Up, kCustomItem},
        {"first row up, grid only", gridOnly, 3, Travel::Up, 39},
        {"right wraps to the next row", all, 7, Travel::Right, 8},
        {"right past the last cell", all, 39, Travel::Right, kCustomItem},
        {"left wraps to the previous row", all, 8, Travel::Left, 7},
        {"left before the first cell", all, 0, Travel::Left, kDefaultItem},
        {"nothing highlighted, down", all, -1, Travel::Down, 0},
    };
    for (const auto& test : cases) {
        const sketchkit::ColourPopupLayout layout(40, test.rows, {60, 14}, 2);
        EXPECT_EQ(layout.travel(test.from, test.move), test.to) << test.name;
    }
}

TEST_F(Pickers, ChosenCellMatchesTheInitialColour) {
    OnParent<sketchkit::CColourPicker> on;
    // A colour from the table selects its cell: 0x0000FF is red, entry 16. A colour that is not in
    // the table selects the custom row, and the automatic value has a row of its own.
    const struct {
        std::uint32_t colour;
        int chosen;
    } cases[] = {{kAutomaticColour, sketchkit::kDefaultItem},
                 {0x0000FF, 16},
                 {0x123456, sketchkit::kCustomItem}};
    for (const auto& test : cases) {
        on.picker->SetCurrentColour(test.colour);
        auto& popup = on.open<sketchkit::CColourPopupWnd>();
        EXPECT_EQ(popup.chosenItem(), test.chosen) << test.colour;
        // Ends this pop-up before the next pass sets another colour and clicks the picker again.
        press(popup, Qt::Key_Escape);
    }
}

TEST_F(Pickers, AutomaticEndsWithItsValueAndDrawsBlack) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->SetCurrentColour(0x00FF00);
    // Starts from a hatch so that the check for a solid fill below proves that choosing a colour
    // resets the fill kind.
    on.picker->m_fill.fillKind = sketchkit::kHatchFill;
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    const QPoint automatic = middleOf(popup.layout(), sketchkit::kDefaultItem);
    moveTo(popup, automatic);
    releaseAt(popup, automatic);
    // One whole selection: 2026 on opening, with the colour the picker had, 2025 for the
    // highlighted row, then 2027 and 2028 at the end, both with the final value. The last field is
    // the picker's control number.
    EXPECT_EQ(on.parent.messages, (std::vector<Message>{{2026, 0x00FF00, 1095},
                                                        {2025, kAutomaticColour, 1095},
                                                        {2027, kAutomaticColour, 1095},
                                                        {2028, kAutomaticColour, 1095}}));
    EXPECT_EQ(on.picker->GetCurrentColour(), kAutomaticColour);
    EXPECT_EQ(on.picker->m_fill.fillKind, sketchkit::kSolidFill);
    EXPECT_FALSE(on.picker->isDroppedDown());
    // The picker stores the automatic value as it is; black appears only when the face is painted.
    const QImage face = on.picker->grab().toImage();
    EXPECT_EQ(face.pixelColor(10, face.height() / 2), QColor(Qt::black));
}

TEST_F(Pickers, CancelledColourDialogCancelsYetLeavesTheFillSolid) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->SetCurrentColour(0x0000FF);
    on.picker->m_fill.fillKind = sketchkit::kLinearGradientFill;
    on.picker->m_bNoFill = true;
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    // Passes over cell 13 first, so that the dialog's starting colour and the final colour can be
    // told apart from the last highlighted cell.
    moveTo(popup, middleOf(popup.layout(), 13));
    moveTo(popup, middleOf(popup.layout(), sketchkit::kCustomItem));
    // The handler has to be in place before the key press, because Return opens the modal dialog
    // and the test continues only once it is answered.
    vektest::whenModal<QColorDialog>([](QColorDialog& dialog) {
        // The dialog starts from the picker's initial colour, 0x0000FF with red in the low byte,
        // not from cell 13.
        EXPECT_EQ(dialog.currentColor(), QColor(255, 0, 0));
        dialog.reject();
    });
    press(popup, Qt::Key_Return);
    // Skips the opening message and one message for each of the two moves.
    EXPECT_EQ(on.numbers(3), (std::vector<int>{2027, 2029}));
    EXPECT_EQ(on.parent.messages.back().value, 0x0000FFu);
    EXPECT_EQ(on.picker->GetCurrentColour(), 0x0000FFu);
    // Cancelling gives the colour back but not the fill: the gradient has become solid and the
    // no-fill flag is cleared.
    EXPECT_EQ(on.picker->m_fill.fillKind, sketchkit::kSolidFill);
    EXPECT_FALSE(on.picker->m_bNoFill);
}

TEST_F(Pickers, ColourDialogOkTakesItsColour) {
    OnParent<sketchkit::CColourPicker> on;
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    moveTo(popup, middleOf(popup.layout(), sketchkit::kCustomItem));
    vektest::whenModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(1, 2, 3));
        dialog.accept();
    });
    releaseAt(popup, middleOf(popup.layout(), sketchkit::kCustomItem));
    // QColor(1, 2, 3) is sent with red in the low byte and blue in the third, hence 0x030201.
    EXPECT_EQ(on.parent.messages.back(), (Message{2028, 0x030201, 1095}));
}

TEST_F(Pickers, EffectOkWritesTheEditedFillAndClearsNoFill) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->m_nEffectMask = sketchkit::CEffectDlg::kGradientPage;
    on.picker->m_bNoFill = true;
    on.picker->m_fill = {.fillKind = sketchkit::kPathGradientFill,
                         .fore = 0xFF102030,
                         .back = 0xFF405060,
                         .centre = 1};
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    // The colour sent is the last cell the pointer passed over.
    moveTo(popup, middleOf(popup.layout(), 16));
    moveTo(popup, middleOf(popup.layout(), sketchkit::kEffectItem));
    vektest::whenModal<sketchkit::CEffectDlg>([](sketchkit::CEffectDlg& dialog) {
        EXPECT_EQ(dialog.m_nPageMask, sketchkit::CEffectDlg::kGradientPage);
        EXPECT_EQ(dialog.m_colourMode, sketchkit::CEffectDlg::kTwoColours);
        // For a path gradient the shading style is 4 plus the centre, so centre 1 reads as 5.
        EXPECT_EQ(dialog.m_shadingStyle, 5);
        EXPECT_EQ(dialog.m_fill.fore, 0xFF102030u);
        dialog.m_fill.fillKind = sketchkit::kLinearGradientFill;
        dialog.m_fill.gradientMode = 1;
        dialog.m_shadingStyle = 1;
        dialog.accept();
    });
    releaseAt(popup, middleOf(popup.layout(), sketchkit::kEffectItem));
    EXPECT_EQ(on.parent.messages.back(), (Message{2028, 0x0000FF, 1095}));
    EXPECT_EQ(on.picker->m_fill.fillKind, sketchkit::kLinearGradientFill);
    EXPECT_EQ(on.picker->m_fill.gradientMode, 1);
    // The handler left the centre at 1, but the edited fill derives it from the shading style:
    // only style 5 gives 1, so style 1 gives 0.
    EXPECT_EQ(on.picker->m_fill.centre, 0);
    EXPECT_FALSE(on.picker->m_bNoFill);
}

TEST_F(Pickers, EffectCancelLeavesThePickersFillUnchanged) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->SetCurrentColour(0x00FFFF);
    on.picker->m_fill = {.fillKind = sketchkit::kHatchFill, .hatchStyle = 7};
    // A copy taken before the dialog opens. The handler edits the dialog's own fill and then
    // rejects, so any difference afterwards would mean that the edits had leaked into the picker.
    const sketchkit::FillDescription before = on.picker->m_fill;
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    moveTo(popup, middleOf(popup.layout(), sketchkit::kEffectItem));
    vektest::whenModal<sketchkit::CEffectDlg>([](sketchkit::CEffectDlg& dialog) {
        dialog.m_fill.fillKind = sketchkit::kPictureFill;
        dialog.m_fill.hatchStyle = 40;
        dialog.reject();
    });
    press(popup, Qt::Key_Space);
    EXPECT_EQ(on.picker->m_fill, before);
    EXPECT_EQ(on.parent.messages.back(), (Message{2029, 0x00FFFF, 1095}));
}

TEST_F(Pickers, NoFillSwitchesTheFillOff) {
    OnParent<sketchkit::CColourPicker> on;
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    moveTo(popup, middleOf(popup.layout(), sketchkit::kNoFillItem));
    press(popup, Qt::Key_Return);
    EXPECT_TRUE(on.picker->m_bNoFill);
    // Switching the fill off counts as a choice, so it ends with 2028 like a colour does.
    EXPECT_EQ(on.parent.messages.back().number, 2028);
}

TEST_F(Pickers, ReleaseOutsideOrEscapeRestoresTheInitialColour) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->SetCurrentColour(0x808080);
    for (const bool escape : {false, true}) {
        // Both passes use the same picker, so the list is emptied to let each be compared from its
        // opening message.
        on.parent.messages.clear();
        auto& popup = on.open<sketchkit::CColourPopupWnd>();
        moveTo(popup, middleOf(popup.layout(), 0));
        // Cell 0 is black, value 0. This confirms that the highlight had changed the colour,
        // without which the restored 0x808080 would prove nothing.
        EXPECT_EQ(popup.currentColour(), 0u);
        if (escape) {
            press(popup, Qt::Key_Escape);
        } else {
            releaseAt(popup, {-5, popup.height() + 5});
        }
        // The initial colour comes back without a second 2025, so a parent that previews colours
        // has to restore its own display when 2029 arrives.
        EXPECT_EQ(on.numbers(), (std::vector<int>{2026, 2025, 2027, 2029})) << escape;
        EXPECT_EQ(on.picker->GetCurrentColour(), 0x808080u);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        // A grab left behind would keep sending mouse input to the finished pop-up instead of to
        // the widget under the pointer.
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    }
}

TEST_F(Pickers, PopupClosedFromOutsideCancelsOnce) {
    OnParent<sketchkit::CColourPicker> on;
    on.picker->SetCurrentColour(0x808080);
    auto& popup = on.open<sketchkit::CColourPopupWnd>();
    moveTo(popup, middleOf(popup.layout(), 5));
    popup.close();
    // The selection is already over, so this late release must not send a second ending. It also
    // means that close() may not delete the pop-up at once, because the reference is still used
    // here.
    releaseAt(popup, middleOf(popup.layout(), 5));
    EXPECT_EQ(on.numbers(), (std::vector<int>{2026, 2025, 2027, 2029}));
    EXPECT_EQ(on.picker->GetCurrentColour(), 0x808080u);
}

TEST(KeepOnScreen, ShiftsIntoTheScreenAndOpensAboveNearTheBottom) {
    const QRect screen(0, 0, 800, 600);
    // The pop-up is 100 by 120. At x 750 it would end at 850, so it moves left to 700. At y 550 it
    // would end at 670, so it opens above the picker instead, at 410.
    const struct {
        const char* name;
        QPoint corner;
        QPoint placed;
    } cases[] = {
        {"fits", {100, 100}, {100, 100}},
        {"past the right edge", {750, 100}, {700, 100}},
        {"left of the screen", {-20, 100}, {0, 100}},
        // Above the 20 pixels high picker whose bottom-left is the corner.
        {"past the bottom", {100, 550}, {100, 550 - 20 - 120}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(sketchkit::KeepOnScreen(test.corner, {100, 120}, 20, screen).topLeft(),
                  test.placed)
            << test.name;
    }
}

TEST_F(Pickers, EffectDialogShowsTheTabsOfItsMask) {
    // Mask 6 lacks the lowest bit and with it the Gradient tab. The remaining tabs keep their
    // order, and the first one shown is current even when it is not Gradient.
    const struct {
        int mask;
        std::vector<QString> tabs;
    } cases[] = {{1, {u"Gradient"_qs}},
                 {7, {u"Gradient"_qs, u"Pattern"_qs, u"Picture"_qs}},
                 {6, {u"Pattern"_qs, u"Picture"_qs}}};
    for (const auto& test : cases) {
        sketchkit::CEffectDlg dialog;
        dialog.m_nPageMask = test.mask;
        dialog.show();
        const sketchkit::CMyTabCtrl& tabs = dialog.tabs();
        std::vector<QString> shown;
        for (int tab = 0; tab < tabs.count(); ++tab) {
            shown.push_back(tabs.tabText(tab));
        }
        EXPECT_EQ(shown, test.tabs) << test.mask;
        EXPECT_EQ(tabs.currentIndex(), 0);
    }
}

TEST_F(Pickers, EffectDialogShowsExactlyOnePage) {
    sketchkit::CEffectDlg dialog;
    // Qt reports a widget as visible only while its window is shown, so without this call no page
    // would pass.
    dialog.show();
    sketchkit::CMyTabCtrl& tabs = dialog.tabs();
    // The order jumps forward over a tab and then goes back, so a page left visible by either kind
    // of switch is caught.
    for (const int tab : {0, 2, 1}) {
        tabs.setCurrentIndex(tab);
        for (int page = 0; page < tabs.count(); ++page) {
            EXPECT_EQ(tabs.widget(page)->isVisible(), page == tab) << tab << page;
        }
    }
}

TEST(EffectDlg, ShadingStyleCarriesTheGradientModeOrTheCentre) {
    // One number stands for two fields: 3 is the gradient mode of a linear gradient, 4 and 5 are
    // the two centres of a path gradient. Other fills give 0 even if they carry a mode, as the
    // hatch with mode 2 does.
    const struct {
        sketchkit::FillDescription fill;
        int shading;
    } cases[] = {
        {{.fillKind = sketchkit::kLinearGradientFill, .gradientMode = 3}, 3},
        {{.fillKind = sketchkit::kPathGradientFill, .centre = 0}, 4},
        {{.fillKind = sketchkit::kPathGradientFill, .centre = 1}, 5},
        {{.fillKind = sketchkit::kHatchFill, .gradientMode = 2}, 0},
    };
    for (const auto& test : cases) {
        sketchkit::CEffectDlg dialog;
        dialog.TakeFill(test.fill);
        EXPECT_EQ(dialog.m_shadingStyle, test.shading);
        EXPECT_EQ(dialog.EditedFill().centre, test.shading == 5 ? 1 : 0);
    }
}

TEST_F(Pickers, LineListOffersTheFirstStylesWithTheirToolTips) {
    OnParent<sketchkit::CLinePicker> on;
    on.picker->SetStyleCount(5);
    auto& list = on.open<sketchkit::CLineWnd>();
    ASSERT_EQ(list.grid().count, 5);
    const QString names[] = {u"Solid Line"_qs, u"Dash Line"_qs, u"Dot Line"_qs, u"Dash Dot Line"_qs,
                             u"Dash Dot Dot Line"_qs};
    for (int item = 0; item < 5; ++item) {
        EXPECT_EQ(list.toolTipAt(list.grid().rect(item).center()), names[item]);
    }
    EXPECT_EQ(list.chosenItem(), -1);
    // The margin below the last item.
    EXPECT_EQ(list.grid().at({20, list.height() - 2}), -1);
    // With nothing chosen or highlighted, Up starts at the last item. Down from there wraps to the
    // first, and Right has no effect in this single column.
    press(list, Qt::Key_Up);
    EXPECT_EQ(list.highlighted(), 4);
    press(list, Qt::Key_Down);
    EXPECT_EQ(list.highlighted(), 0);
    press(list, Qt::Key_Right);
    EXPECT_EQ(list.highlighted(), 0);
    press(list, Qt::Key_Return);
    EXPECT_EQ(on.picker->GetLineStyle(), 0);
    // Three arrow keys were pressed but only two 2040 messages came: Right changed nothing, so it
    // sent nothing.
    EXPECT_EQ(on.numbers(), (std::vector<int>{2041, 2040, 2040, 2042, 2043}));
}

TEST_F(Pickers, LineListEscapeReturnsTheInitialStyle) {
    OnParent<sketchkit::CLinePicker> on;
    on.picker->SetStyleCount(5);
    on.picker->SetLineStyle(3);
    auto& list = on.open<sketchkit::CLineWnd>();
    EXPECT_EQ(list.chosenItem(), 3);
    // Keyboard travel starts from no highlight, not from the chosen item: with style 3 chosen,
    // Down goes to 0 rather than to 4.
    press(list, Qt::Key_Down);
    EXPECT_EQ(on.parent.messages.back(), (Message{2040, 0, 1095}));
    press(list, Qt::Key_Escape);
    EXPECT_EQ(on.numbers(2), (std::vector<int>{2042, 2044}));
    EXPECT_EQ(on.parent.messages.back().value, 3u);
    EXPECT_EQ(on.picker->GetLineStyle(), 3);
}

TEST_F(Pickers, ArrowGridTravelsAndEnds) {
    OnParent<sketchkit::CArrowPicker> on;
    on.picker->SetArrowStyle(2);
    auto& grid = on.open<sketchkit::CArrowWnd>();
    EXPECT_EQ(grid.chosenItem(), 2);
    // Three columns and two rows of 30 pixels, plus 12 in each direction, make 102 by 72.
    EXPECT_EQ(grid.size(), QSize(3 * 30 + 12, 2 * 30 + 12));
    // The right margin highlights nothing.
    EXPECT_EQ(grid.grid().at({grid.width() - 2, 20}), -1);
    moveTo(grid, grid.grid().rect(1).center());
    // Up from the top row goes to the last item, 5, and not to 4, which lies in the same column as
    // 1.
    press(grid, Qt::Key_Up);
    EXPECT_EQ(grid.highlighted(), 5);
    EXPECT_EQ(grid.toolTipAt(grid.grid().rect(5).center()), u"Oval Arrow"_qs);
    press(grid, Qt::Key_Right);
    EXPECT_EQ(grid.highlighted(), 0);
    // Goes back from 0 to 5, so the release below lands on the item that is already highlighted.
    press(grid, Qt::Key_Left);
    releaseAt(grid, grid.grid().rect(5).center());
    EXPECT_EQ(on.picker->GetArrowStyle(), 5);
    EXPECT_EQ(on.parent.messages.back(), (Message{2038, 5, 1095}));
}

TEST_F(Pickers, HatchWellLaysOutItsGridAndTravels) {
    Recorder owner;
    // Declared after its owner, so it is destroyed first, while the owner that m_pOwner points to
    // is still alive.
    sketchkit::CHatchWellWnd well(&owner);
    well.m_pOwner = &owner;
    well.move(7, 9);
    well.resize(40, 40);
    // Replaces the 40 by 40 size with one that fits the grid, and keeps the position. The inner
    // 270 by 180 matches nine columns and six rows of 30 pixels: 54 places for 53 styles.
    well.LayoutGrid();
    const int m = sketchkit::kEdgeWidth;
    EXPECT_EQ(well.size(), QSize(270 + 2 * m, 180 + 2 * m));
    EXPECT_EQ(well.pos(), QPoint(7, 9));
    owner.show();
    // The empty place after cell 52 and the margin.
    EXPECT_EQ(well.grid().at(well.grid().rect(52).center() + QPoint(30, 0)), -1);
    EXPECT_EQ(well.grid().at({1, 1}), -1);
    // Hovering over the empty place highlights nothing and sends nothing: the list checked at the
    // end begins with cell 3.
    moveTo(well, well.grid().rect(52).center() + QPoint(30, 0));
    EXPECT_EQ(well.highlighted(), -1);
    moveTo(well, well.grid().rect(3).center());
    press(well, Qt::Key_Up);
    EXPECT_EQ(well.highlighted(), 52);
    EXPECT_EQ(well.m_nValue, 52);
    press(well, Qt::Key_Down);
    EXPECT_EQ(well.highlighted(), 0);
    press(well, Qt::Key_Escape);
    EXPECT_EQ(well.m_nValue, 0);
    // Unlike the pickers, the well sends 0 as the last field, so an owner cannot tell two wells
    // apart by it.
    EXPECT_EQ(owner.messages,
              (std::vector<Message>{{2045, 3, 0}, {2045, 52, 0}, {2045, 0, 0}, {2049, 0, 0}}));
}

TEST_F(Pickers, HatchWellChoosesOnReleaseOverACell) {
    Recorder owner;
    sketchkit::CHatchWellWnd well(&owner);
    well.m_pOwner = &owner;
    well.m_nInitialValue = 9;
    well.LayoutGrid();
    owner.show();
    moveTo(well, well.grid().rect(20).center());
    releaseAt(well, well.grid().rect(20).center());
    // A release on the margin, after the choice has been made, adds no message.
    releaseAt(well, {0, 0});
    EXPECT_EQ(owner.messages, (std::vector<Message>{{2045, 20, 0}, {2048, 20, 0}}));
}

}  // namespace
