/*
 * Drives the fill, fill copy, fill row and border dialogs by clicking and typing into their
 * controls, then reads the stored drawing settings back by number. Expected values for keys that a
 * test never sets rest on the defaults that the StartedStore fixture starts with. A refused OK has
 * to leave the dialog visible and the store unchanged; the same dialog is then corrected and
 * accepted.
 */
#include "drawing/dialogs/ColorIcon.h"
#include "drawing/dialogs/FillDlgs.h"
#include "drawing/dialogs/FillOptions.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/view/NetworkView.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/tests/StartedStore.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using drawtest::button;
using drawtest::edit;

// A view whose tip icons are three coloured squares for the colours 0 to 2.
class IconView : public sketchkit::CNetworkView {
public:
    bool LoadTipIconList() override {
        // Clearing first keeps the list at three entries if it is loaded again, so position and
        // colour number stay matched: 0 white, 1 red, 2 blue.
        m_tipIcons.clear();
        for (const QColor colour : {Qt::white, Qt::red, Qt::blue}) {
            QImage icon(8, 8, QImage::Format_ARGB32);
            icon.fill(colour);
            m_tipIcons.push_back(icon);
        }
        return true;
    }
};

class FillDialogs : public StartedStore {};

TEST_F(FillDialogs, ColourIconsExistForListedColoursOtherThanZero) {
    IconView view;
    const std::vector<QImage>& icons = view.GetTipIconList();
    // Colour 0 gives no icon although the list has a square for it, and 3 is the first number past
    // the end of the list.
    EXPECT_TRUE(sketchkit::ColorIcon(icons, 0).isNull());
    EXPECT_TRUE(sketchkit::ColorIcon(icons, 3).isNull());
    EXPECT_TRUE(sketchkit::ColorIcon(icons, 300).isNull());
    EXPECT_TRUE(sketchkit::ColorIcon(icons, -1).isNull());
    const QIcon red = sketchkit::ColorIcon(icons, 1);
    ASSERT_FALSE(red.isNull());
    // Qt normally greys a pixmap that it derives for the disabled state, so pure red here proves
    // that this greying is bypassed.
    EXPECT_EQ(red.pixmap(8, 8, QIcon::Disabled).toImage().pixelColor(4, 4), QColor(Qt::red))
        << "a disabled button shows the colour as it is";
}

TEST_F(FillDialogs, BorderColourIsOpenOnlyWhenEnabledAndKeptWhenNot) {
    // Key 5 holds the colour and key 4 the switch. The switch stays off, yet OK has to keep colour
    // 2 instead of clearing it.
    SetFillParameters(5, 2);
    IconView view;
    sketchkit::CFillDlg dialog(view);
    dialog.show();
    EXPECT_FALSE(edit(dialog, u"borderColor").isEnabled());
    EXPECT_FALSE(button(dialog, u"icon").isEnabled());
    EXPECT_FALSE(button(dialog, u"icon").icon().isNull()) << "the stored colour's icon shows";
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetFillParameters(5), 2);
    EXPECT_EQ(GetFillParameters(4), 0);
}

TEST_F(FillDialogs, TypedBorderColourShowsItsIconAndOnlyColourIndexesAreStored) {
    IconView view;
    sketchkit::CFillDlg dialog(view);
    dialog.show();
    button(dialog, u"enableBorderColor").click();
    QLineEdit& colour = edit(dialog, u"borderColor");
    ASSERT_TRUE(colour.isEnabled());
    colour.setText(u"1"_qs);
    EXPECT_FALSE(button(dialog, u"icon").icon().isNull());
    colour.setText(u"0"_qs);
    EXPECT_TRUE(button(dialog, u"icon").icon().isNull());
    // 300 has no icon and is also above the largest colour index. Typing it only clears the icon;
    // the refusal comes with OK.
    colour.setText(u"300"_qs);
    EXPECT_TRUE(button(dialog, u"icon").icon().isNull());
    button(dialog, u"ok").click();
    EXPECT_TRUE(dialog.isVisible());
    drawtest::expectRefused(dialog, u"Invalid Data"_qs, colour);
    EXPECT_EQ(GetFillParameters(4), 0);
    // 255 passes though the view has just three icons, so the check goes by the index range and
    // not by the icon list.
    colour.setText(u"255"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(GetFillParameters(4), 1);
    EXPECT_EQ(GetFillParameters(5), 255);
}

TEST_F(FillDialogs, FillCopyStoresTheDirectionIndex) {
    sketchkit::CFillCopyDlg dialog;
    dialog.show();
    const QList<QRadioButton*> directions = dialog.findChildren<QRadioButton*>();
    ASSERT_EQ(directions.size(), 7);
    EXPECT_TRUE(directions[6]->isChecked()) << "Mouse Point by default";
    EXPECT_EQ(directions[4]->text(), u"Top Center"_qs);
    directions[4]->click();
    dialog.findChildren<QCheckBox*>()[0]->click();  // By Color off
    button(dialog, u"ok").click();
    EXPECT_EQ(GetFillParameters(3), 4);
    // Key 0 follows the box just clicked off, while key 1 still reads 1.
    EXPECT_EQ(GetFillParameters(0), 0);
    EXPECT_EQ(GetFillParameters(1), 1);
}

TEST_F(FillDialogs, FillRowByColumnsStoresRowZero) {
    sketchkit::CFillOneCircleDlg dialog;
    dialog.show();
    button(dialog, u"col").click();
    button(dialog, u"ok").click();
    EXPECT_EQ(GetFillOneCircleParameters(0), 0);
    // A stored 7 is loaded as row 1, whereas the column choice above is stored as 0.
    SetFillOneCircleParameters(0, 7);
    EXPECT_EQ(sketchkit::FillOneCircleOptions::Load().row, 1);
}

TEST_F(FillDialogs, BorderWidthIsSharedByEveryBorderKey) {
    sketchkit::CBorderDlg dialog;
    dialog.show();
    QLineEdit& width = edit(dialog, u"width");
    width.setText(u"0"_qs);
    button(dialog, u"ok").click();
    drawtest::expectRefused(dialog, u"Invalid Data"_qs, width);
    EXPECT_EQ(GetDrawParameters(DrawBorderNumber5), 1);
    width.setText(u"5"_qs);
    button(dialog, u"ok").click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // One typed width has to reach all five keys, 38 to 42.
    for (int key = 38; key <= 42; ++key) {
        EXPECT_EQ(GetDrawParameters(key), 5) << key;
    }
}

}  // namespace
