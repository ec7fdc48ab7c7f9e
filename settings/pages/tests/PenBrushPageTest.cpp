/*
 * Checks the pen and brush settings at three levels: the static getters that turn stored keys into
 * effective values, the two dialogs by themselves, and the whole page. Most checks store raw
 * parameters or work the controls and then compare an Effective, filled through GetPenBrush, with
 * the expected one. The order in which the page applies its dialogs is tested through a refusal by
 * the second.
 */
#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/PenBrushDialogs.h"
#include "settings/pages/PropertyPenBrush.h"
#include "settings/tests/BoxTexts.h"
#include "settings/tests/StartedStore.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// Field order matches the getters' parameters, so {7, 4, 2, 0, 1} reads as style 7, fill 4, blank
// 2, mesh 0, size 1.
struct Effective {
    int style;
    int fill;
    int blank;
    int mesh;
    int size;

    bool operator==(const Effective&) const = default;
};

Effective lineValues() {
    Effective values{};
    prefsmith::CPropertyPenBrush::GetPenBrush(values.style, values.fill, values.blank, values.mesh,
                                              values.size, true);
    return values;
}

Effective rectValues() {
    Effective values{};
    prefsmith::CPropertyPenBrush::GetPenBrush(values.style, values.fill, values.blank, values.mesh,
                                              values.size, false);
    return values;
}

using PenBrushPageTest = StartedStore;

TEST_F(PenBrushPageTest, StoredStylesAreClampedAndCustomCountsKeptToTheirLowerBounds) {
    struct LineCase {
        int style, fill, blank, size;
        Effective expected;
    };
    // Style 9 is clamped to 7, the custom style, where fill 0 is raised to 1 and blank -3 to 0.
    // Style -2 becomes 0. Styles 0 and 5 ignore the stored counts and use their own, 1 and 0 or 2
    // and 1; custom counts already in range pass unchanged.
    const LineCase lines[] = {
        {.style = 9, .fill = 0, .blank = -3, .size = 5, .expected = {7, 1, 0, 0, 5}},
        {.style = -2, .fill = 6, .blank = 6, .size = 2, .expected = {0, 1, 0, 0, 2}},
        {.style = 7, .fill = 4, .blank = 2, .size = 1, .expected = {7, 4, 2, 0, 1}},
        {.style = 5, .fill = 4, .blank = 4, .size = 3, .expected = {5, 2, 1, 0, 3}},
    };
    for (const LineCase& c : lines) {
        SCOPED_TRACE(c.style);
        SetPenBrushLineParameters(0, c.style);
        SetPenBrushLineParameters(1, c.fill);
        SetPenBrushLineParameters(2, c.blank);
        SetPenBrushLineParameters(3, c.size);
        EXPECT_EQ(lineValues(), c.expected);
    }

    // The brush keys are ordered differently from the line's: 1 is the mesh, 2 the fill, 3 the
    // blank. Style 8 ignores the stored fill 7 and mesh 0 and gives 2, 2 and 1.
    SetPenBrushRectParameters(0, 8);
    SetPenBrushRectParameters(2, 7);
    SetPenBrushRectParameters(1, 0);
    EXPECT_EQ(rectValues(), (Effective{8, 2, 2, 1, 1}));
    // Style 12 is clamped to 9, the custom brush. It takes up the fill 7 stored above, raises
    // blank -1 to 0 and uses the stored mesh.
    SetPenBrushRectParameters(0, 12);
    SetPenBrushRectParameters(3, -1);
    SetPenBrushRectParameters(1, 1);
    EXPECT_EQ(rectValues(), (Effective{9, 7, 0, 1, 1}));
}

TEST_F(PenBrushPageTest, TheLineDialogKeepsThePenWithinOneToThirtyTwoAndChecksCustomCounts) {
    SetPenBrushLineParameters(3, 31);
    prefsmith::CPenBrushLineDlg line;
    // Starts at 31: the first step reaches 32 and the second has no effect. The step down from 1
    // is stopped in the same way.
    line.OnSpin(1);
    line.OnSpin(1);
    EXPECT_EQ(line.size().text(), u"32"_qs);
    line.OnSizeOne();
    line.OnSpin(-1);
    EXPECT_EQ(line.size().text(), u"1"_qs);

    // Typed text is not limited as the spin steps are; Apply is what refuses it, with a message.
    line.size().setText(u"40"_qs);
    EXPECT_FALSE(line.Apply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"pen size error"_qs});

    line.size().setText(u"3"_qs);
    // Style 7 opens the count fields. A fill of 9 is refused and 8 accepted, while a blank of 0 is
    // allowed.
    line.styles().button(7)->click();
    EXPECT_TRUE(line.fill().isEnabled());
    line.fill().setText(u"9"_qs);
    EXPECT_FALSE(line.Apply());
    EXPECT_EQ(vektest::boxTexts().back(), u"please input width"_qs);
    line.fill().setText(u"8"_qs);
    line.blank().setText(u"0"_qs);
    ASSERT_TRUE(line.Apply());
    EXPECT_EQ(lineValues(), (Effective{7, 8, 0, 0, 3}));

    line.styles().button(2)->click();
    EXPECT_FALSE(line.fill().isEnabled());
}

TEST_F(PenBrushPageTest, ACustomMeshBrushBlanksAsManyAsItFills) {
    SetPenBrushRectParameters(0, 9);
    SetPenBrushRectParameters(1, 1);
    prefsmith::CPenBrushRectDlg rect;
    // Called directly because the dialog is used without its page, and it has to take up the
    // stored custom mesh first.
    rect.OnInitDialog();
    EXPECT_FALSE(rect.blank().isEnabled());
    rect.fill().setText(u"3"_qs);
    EXPECT_EQ(rect.blank().text(), u"3"_qs);

    // The click turns the mesh off, so the blank count is free of the fill. Style 0 then disables
    // mesh, fill and blank, since it has counts of its own.
    rect.isMesh().click();
    EXPECT_TRUE(rect.blank().isEnabled());
    rect.styles().button(0)->click();
    EXPECT_FALSE(rect.isMesh().isEnabled());
    EXPECT_FALSE(rect.fill().isEnabled());
    EXPECT_FALSE(rect.blank().isEnabled());
}

TEST_F(PenBrushPageTest, ThePageWritesTheLineKeysBeforeTheRectangleRefuses) {
    SetPenBrushLineParameters(4, 0);
    prefsmith::CPropertyPenBrush page;
    page.show();
    // Changes one line setting, parameter 4 from 0 to 1, as a trace of whether the line dialog was
    // applied.
    page.lineDialog().findChild<QCheckBox*>()->click();
    page.rectDialog().styles().button(9)->click();
    // A custom fill of 0 makes the rectangle dialog refuse. OnApply returns false, yet the line
    // setting is stored: the page does not roll back.
    page.rectDialog().fill().setText(u"0"_qs);
    EXPECT_FALSE(page.OnApply());
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please input width"_qs});
    EXPECT_EQ(GetPenBrushLineParameters(4), 1);
}

}  // namespace
