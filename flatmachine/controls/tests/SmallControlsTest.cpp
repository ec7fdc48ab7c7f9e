// The owner-drawn toggle button, the racking ruler and the value bar.
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/controls/RulerStatic.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/tests/ControlEvents.h"
#include "language/LanguageHelper.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace {

using velmar::COwnerDrawBtn;
using velmar::CRulerStatic;
using velmar::CValueStatic;
using velmartest::changesTold;
using velmartest::click;
using velmartest::doubleClick;
using velmartest::MessageLog;
using velmartest::mouse;
using velmartest::painted;

// A ruler wide enough for three pixels a step.
constexpr QSize kRulerSize{464, 40};

// Shows `ruler` and paints it once, which fixes its scale.
void ShowRuler(CRulerStatic& ruler) {
    // The size has to be set before painting, because the paint derives the scale from it. At 464
    // pixels the scale comes out 376 wide, or 40 + 3 * 112.
    ruler.resize(kRulerSize);
    ruler.show();
    painted(ruler);
}

// The pointer does not travel: press, move and release share one point at mid-height, and x alone
// decides the result. Callers expect three events to tell the parent of at most one change.
void Drag(QWidget& widget, int x) {
    const int y = widget.height() / 2;
    mouse(widget, QEvent::MouseButtonPress, {x, y});
    mouse(widget, QEvent::MouseMove, {x, y});
    mouse(widget, QEvent::MouseButtonRelease, {x, y});
}

// Position 56 is the centre and one pitch is four positions. In `kind`, 0xC0 means left and the
// low bits 1, 2 and 4 add one, two and three quarters. So 0xC2 with 3 pitches gives 56 - (3 * 4 +
// 2) = 42, and 0x84 with 1 pitch gives 56 + 4 + 3 = 63. The label marks the quarters with *, + and
// - in that order.
TEST(RulerStatic, RackingBytesPlaceTheMarkerAndComeBack) {
    const struct {
        const char* name;
        std::uint8_t kind;
        std::uint8_t pitches;
        int position;
        std::uint8_t kindBack;
        std::uint8_t pitchesBack;
        QString label;
    } cases[] = {
        {.name = "no racking",
         .kind = 0,
         .pitches = 0,
         .position = 56,
         .kindBack = 0x80,
         .pitchesBack = 0,
         .label = u"R 0  "_qs},
        {.name = "left, a half",
         .kind = 0xC2,
         .pitches = 3,
         .position = 42,
         .kindBack = 0xC2,
         .pitchesBack = 3,
         .label = u"L 3+  "_qs},
        {.name = "right, three quarters",
         .kind = 0x84,
         .pitches = 1,
         .position = 63,
         .kindBack = 0x84,
         .pitchesBack = 1,
         .label = u"R 1-  "_qs},
        {.name = "left, a quarter",
         .kind = 0xC1,
         .pitches = 0,
         .position = 55,
         .kindBack = 0xC1,
         .pitchesBack = 0,
         .label = u"L 0*  "_qs},
        {.name = "left end",
         .kind = 0xC0,
         .pitches = 14,
         .position = 0,
         .kindBack = 0xC0,
         .pitchesBack = 14,
         .label = u"L14  "_qs},
        {.name = "an unknown quarter adds none",
         .kind = 0x83,
         .pitches = 2,
         .position = 64,
         .kindBack = 0x80,
         .pitchesBack = 2,
         .label = u"R 2  "_qs},
        {.name = "any other side racks right",
         .kind = 0x41,
         .pitches = 1,
         .position = 61,
         .kindBack = 0x81,
         .pitchesBack = 1,
         .label = u"R 1*  "_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRulerStatic ruler;
        ruler.SetRacking(c.kind, c.pitches);
        EXPECT_EQ(ruler.Position(), c.position);
        std::uint8_t kind = 0;
        std::uint8_t pitches = 0;
        // The bytes come back normalised and need not equal those set: 0 returns as 0x80, 0x83
        // loses its unknown quarter and returns as 0x80, and 0x41 returns as 0x81.
        ruler.GetRacking(kind, pitches);
        EXPECT_EQ(kind, c.kindBack);
        EXPECT_EQ(pitches, c.pitchesBack);
        EXPECT_EQ(ruler.LabelText(), c.label);
    }
}

TEST(RulerStatic, DraggingReachesEveryPositionButThoseAQuarterOfThreeAway) {
    MessageLog parent;
    // The ruler is a child of the log so that its messages arrive there; the parent also deletes
    // it.
    auto* ruler = new CRulerStatic(&parent);
    ShowRuler(*ruler);
    const QRect scale = ruler->ScaleRect();
    // 112 steps of 3 pixels plus 40 pixels beyond them. The sweep below relies on this width, as
    // narrower steps could leave positions without a pixel of their own.
    ASSERT_EQ(scale.width(), 40 + 3 * 112);

    std::set<int> reached;
    for (int x = scale.left(); x <= scale.right(); ++x) {
        const int before = ruler->Position();
        const long told = changesTold(parent);
        Drag(*ruler, x);
        reached.insert(ruler->Position());
        // Neighbouring pixels often fall on the same position, so a message is demanded only where
        // the position moved, and then exactly one for the whole drag.
        if (ruler->Position() != before) {
            EXPECT_EQ(changesTold(parent), told + 1) << "x " << x;
        }
    }
    std::set<int> expected;
    for (int position = 0; position <= 112; ++position) {
        // Labels with a minus stand for three quarters. These are the offsets 3, 7 and so on up to
        // 55 on both sides of 56, 28 in total, which leaves 85 of the 113 positions to be reached.
        if (!velmar::rackingLabel(position).contains(u'-')) {
            expected.insert(position);
        }
    }
    EXPECT_EQ(reached, expected);
    EXPECT_FALSE(reached.contains(63)) << "R 1- is set by bytes only";
}

TEST(RulerStatic, MovesOffTheScaleOrWithoutTheButtonChangeNothing) {
    MessageLog parent;
    auto* ruler = new CRulerStatic(&parent);
    ShowRuler(*ruler);
    const QRect scale = ruler->ScaleRect();
    const int y = kRulerSize.height() / 2;
    // Both points lie within the scale's rectangle but off its steps: the first 4 pixels before
    // left + 20, the second at left + 357, one pixel past the last step at left + 20 + 336.
    for (const int x : {scale.left() + 20 - 4, scale.right() - 18}) {
        Drag(*ruler, x);
    }
    // This point is on the steps, so the missing button press is the one reason for the ruler to
    // stay at 56.
    mouse(*ruler, QEvent::MouseMove, {scale.left() + 30, y});
    EXPECT_EQ(ruler->Position(), 56);
    EXPECT_EQ(changesTold(parent), 0);

    // Too narrow for a pixel a step: nothing can be dragged.
    auto* narrow = new CRulerStatic(&parent);
    // 112 steps cannot each have a pixel in a width of 100.
    narrow->resize(100, 40);
    narrow->show();
    painted(*narrow);
    Drag(*narrow, 30);
    EXPECT_EQ(narrow->Position(), 56);
    EXPECT_EQ(changesTold(parent), 0);
}

TEST(RulerStatic, TheMarkedLabelIsRed) {
    const auto redPixelsRightOfTheScale = [](CRulerStatic& ruler) {
        const QImage image = painted(ruler);
        int red = 0;
        for (int y = 0; y < image.height(); ++y) {
            // Counting starts one pixel past the scale, so nothing drawn on the scale itself is
            // taken for the label.
            for (int x = ruler.ScaleRect().right() + 1; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // The comparison adds 0 or 1. The limits are loose so that the blended edges of
                // smoothed letters count as red too.
                red += pixel.red() > 160 && pixel.green() < 100 && pixel.blue() < 100;
            }
        }
        return red;
    };
    CRulerStatic ruler;
    ShowRuler(ruler);
    ruler.SetRacking(0xC2, 3);
    // This is the baseline: the same label without the mark has no red pixel, so those found below
    // come from SetRedLabel.
    EXPECT_EQ(redPixelsRightOfTheScale(ruler), 0);
    ruler.SetRedLabel(true);
    EXPECT_GT(redPixelsRightOfTheScale(ruler), 5);
}

TEST(ValueStatic, SetValueKeepsToTheRange) {
    const struct {
        int value;
        int shown;
    } cases[] = {{40, 32}, {32, 32}, {16, 16}, {1, 1}, {0, 0}, {-5, 0}};
    // No maximum is set here, so the cases also pin the one a new field has, 32: 40 is cut to it
    // and -5 is raised to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        CValueStatic field(u"Stitch"_qs, 0);
        field.SetValue(c.value);
        EXPECT_EQ(field.GetValue(), c.shown);
    }
}

// A field 72 pixels wide: 64 pixels of bar between the margins.
class ValueField : public StartedStore {
protected:
    ValueField() : m_field(new CValueStatic(u"Stitch"_qs, 0, &m_parent)) {
        m_field->resize(72, 40);
        m_field->show();
    }

    // Must stay declared before m_field, because members are built in this order and the field's
    // constructor is given the address of this parent. The parent also deletes the field.
    MessageLog m_parent;
    CValueStatic* m_field;
};

TEST_F(ValueField, DraggingSetsTheValueUnderThePointer) {
    const struct {
        int x;
        // The bar starts at pixel 4 and, with a maximum of 32, two pixels make one unit: x = 36
        // gives (36 - 4) * 32 / 64 = 16. x = 5 gives 0.5, which rounds up to 1. Both ends, 4 and
        // 68, still count, while 3 and 69 lie outside.
        std::optional<int> value;  // none: the move is ignored
    } cases[] = {{36, 16}, {4, 0}, {5, 1}, {68, 32}, {3, std::nullopt}, {69, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        // 9 is none of the expected values, so an accepted move always shows as a change.
        m_field->SetValue(9);
        // The log is shared by the cases; emptied here, it counts the messages of this drag alone.
        m_parent.numbers.clear();
        Drag(*m_field, c.x);
        EXPECT_EQ(m_field->GetValue(), c.value.value_or(9));
        EXPECT_EQ(changesTold(m_parent), c.value ? 1 : 0);
    }
}

TEST_F(ValueField, AReadOnlyOrEmptyFieldIgnoresTheMouse) {
    m_field->SetValue(9);
    m_field->SetEditable(false);
    // On an editable field x = 36 would set 16, so the 9 checked at the end shows that neither
    // drag was taken.
    Drag(*m_field, 36);
    EXPECT_FALSE(vektest::opensModalWindow([this] { doubleClick(*m_field, {36, 20}); }));

    m_field->SetEditable(true);
    // A maximum of 0 leaves the stored value at 9 instead of cutting it; it only makes the field
    // deaf to the mouse.
    m_field->SetMaximum(0);
    Drag(*m_field, 36);
    EXPECT_EQ(m_field->GetValue(), 9);
    EXPECT_EQ(changesTold(m_parent), 0);
}

TEST_F(ValueField, TheBarShowsTheValueInProportion) {
    const QColor cyan(0, 255, 255);
    const QColor face = m_field->palette().color(QPalette::Button);
    // Below the number, on either side of the bar's end at 4 + 16.
    const auto at = [this](int x) { return painted(*m_field).pixelColor(x, 33); };
    // 32 of 128 fills 32 * 64 / 128 = 16 pixels, so the bar ends at 4 + 16 = 20. The pixels 19 and
    // 21 are read and 20 itself is left out.
    m_field->SetMaximum(128);
    m_field->SetValue(32);
    EXPECT_EQ(at(19), cyan);
    EXPECT_EQ(at(21), face);

    // The value is still 32 here; with no maximum there is no proportion to draw.
    m_field->SetMaximum(0);
    EXPECT_EQ(at(19), face) << "no maximum, no bar";
}

TEST_F(ValueField, ADoubleClickAsksOnTheCalculatorThatSuitsTheMaximum) {
    CLanguageHelper::StartLanguageManager(1);
    ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"Chinese"_qs));
    const QString title = CLanguageHelper::GetLangString(u"Stitch"_qs);
    // If the name had no translation, the title check below would pass even for a field that never
    // translates it.
    ASSERT_NE(title, u"Stitch"_qs);

    // The maximum picks the window: 32 brings up the standard calculator, while 15 and 9 bring up
    // the keypad, with hexadecimal keys for 15 only.
    m_field->SetMaximum(32);
    // The handler is set up before the double click, because that call does not return until the
    // modal window has been closed.
    vektest::whenModal<prefsmith::CStandardCalculatorDlg>(
        [&title](prefsmith::CStandardCalculatorDlg& calculator) {
            EXPECT_EQ(calculator.windowTitle(), title + u"(0-32)"_qs);
            calculator.reject();
        });
    doubleClick(*m_field, {36, 20});
    EXPECT_EQ(changesTold(m_parent), 0) << "cancelled";

    const struct {
        int maximum;
        bool hexadecimal;
    } pads[] = {{15, true}, {9, false}};
    for (const auto& pad : pads) {
        SCOPED_TRACE(pad.maximum);
        m_field->SetMaximum(pad.maximum);
        // Starting from 2 makes sure that the 7 found afterwards came from the keypad.
        m_field->SetValue(2);
        vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
            [&pad](prefsmith::CEasyCalculatorDlg& keypad) {
                bool hasF = false;
                for (QPushButton* key : keypad.buttons()) {
                    hasF = hasF || key->text() == u"F"_qs;
                    // The loop runs on after this click, so F is found whether it comes before or
                    // after 7 in the list.
                    if (key->text() == u"7"_qs) {
                        key->click();
                    }
                }
                EXPECT_EQ(hasF, pad.hexadecimal);
            });
        m_parent.numbers.clear();
        doubleClick(*m_field, {36, 20});
        EXPECT_EQ(m_field->GetValue(), 7);
        EXPECT_EQ(changesTold(m_parent), 1);
    }

    // ESC gives -1, which is no value of the field.
    vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
        [](prefsmith::CEasyCalculatorDlg& keypad) { keypad.buttons().back()->click(); });
    m_parent.numbers.clear();
    doubleClick(*m_field, {36, 20});
    EXPECT_EQ(m_field->GetValue(), 7);
    EXPECT_EQ(changesTold(m_parent), 0);
    CLanguageHelper::StopLanguageManager();
}

TEST(OwnerDrawBtn, AClickTogglesTheButtonBeforeTheOwnerHearsOfIt) {
    COwnerDrawBtn button;
    button.resize(30, 30);
    std::vector<bool> heard;
    QObject::connect(&button, &QPushButton::clicked,
                     [&button, &heard] { heard.push_back(button.IsSelected()); });
    click(button, {15, 15});
    click(button, {15, 15});
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(OwnerDrawBtn, SelectedFacesAreSunkenAndFilled) {
    // Each role gets a colour of its own, so one pixel is enough to tell which role painted it.
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(200, 200, 200));
    palette.setColor(QPalette::Light, QColor(255, 255, 250));
    palette.setColor(QPalette::Dark, QColor(100, 100, 100));
    const QColor fill(0, 128, 0);
    const struct {
        const char* name;
        std::optional<int> shape;  // none: as constructed
        bool selected;
        QColor face;
        std::optional<QColor> leftEdge;  // none: not looked at
    } cases[] = {
        {.name = "unset shape, raised",
         .shape = std::nullopt,
         .selected = false,
         .face = QColor(200, 200, 200),
         .leftEdge = QColor(255, 255, 250)},
        {.name = "square, sunken",
         .shape = COwnerDrawBtn::kSquare,
         .selected = true,
         .face = fill,
         .leftEdge = QColor(100, 100, 100)},
        {.name = "round, sunken",
         .shape = COwnerDrawBtn::kRound,
         .selected = true,
         .face = fill,
         .leftEdge = std::nullopt},
        {.name = "round, raised",
         .shape = COwnerDrawBtn::kRound,
         .selected = false,
         .face = QColor(200, 200, 200),
         .leftEdge = std::nullopt},
        {.name = "no shape",
         .shape = 2,
         .selected = true,
         .face = QColor(1, 2, 3),
         .leftEdge = std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setPalette(palette);
        auto* button = new COwnerDrawBtn(&window);
        button->resize(30, 30);
        // The value has its green in the middle byte, so it matches QColor(0, 128, 0).
        button->SetColor(0x008000);
        // Without a value SetShape is not called, which tests the shape the constructor leaves.
        if (c.shape) {
            button->SetShape(*c.shape);
        }
        button->SetSelected(c.selected);
        window.show();
        // The picture is taken from the window, not the button, so that it includes the background
        // wherever the button draws nothing.
        const QImage image = window.grab(button->geometry()).toImage();
        // (15, 15) is the centre of the 30 by 30 button, inside both shapes. The pixel at (0, 15)
        // is checked only for the cases that name an edge colour: Light on the left means raised,
        // Dark means sunken.
        EXPECT_EQ(image.pixelColor(15, 15), c.face);
        if (c.leftEdge) {
            EXPECT_EQ(image.pixelColor(0, 15), *c.leftEdge);
        }
    }
}

TEST(OwnerDrawBtn, ASelectedButtonClickedAgainIsRaisedInTheButtonColour) {
    QWidget window;
    auto* button = new COwnerDrawBtn(&window);
    button->resize(30, 30);
    button->SetSelected(true);
    window.show();
    // The click toggles the selection that was set by code, so the drawing must return to the
    // Button face with a Light left edge.
    click(*button, {15, 15});
    EXPECT_FALSE(button->IsSelected());
    const QImage image = painted(*button);
    EXPECT_EQ(image.pixelColor(15, 15), button->palette().color(QPalette::Button));
    EXPECT_EQ(image.pixelColor(0, 15), button->palette().color(QPalette::Light));
}

}  // namespace
