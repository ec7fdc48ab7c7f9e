/*
 * Tests the gradient and picture layout functions and the pages of the fill effect dialog. The
 * plain TEST cases call the functions on a FillDescription of their own. The FillPages cases open
 * a dialog through ShownEffect, reach its controls by object name, act on them and then compare
 * the dialog's fill or the controls' state. Picker colours go in as 0x00BBGGRR, while the fill is
 * expected to hold ARGB.
 */
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/FillGradientDlg.h"
#include "drawing/pickers/FillPatternDlg.h"
#include "drawing/pickers/FillPictureDlg.h"
#include "drawing/pickers/GradientFill.h"
#include "drawing/pickers/HatchStyles.h"
#include "drawing/pickers/HatchWellWnd.h"
#include "drawing/tests/DialogTesting.h"
#include "platform/messages/WindowMessage.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using sketchkit::CEffectDlg;
using sketchkit::FillDescription;

// Red sits in the low byte here, so this colour is expected as 0xFFFF0000 in an opaque fill.
constexpr std::uint32_t kRed = 0x0000FF;
constexpr std::uint32_t kBlue = 0xFF0000;

TEST(GradientFill, ColoursTakeTheirOpacityFromTheTransparencies) {
    // Half transparent gives (100 − 50) × 255 / 100 = 127.5, cut to 127. A transparency of −20
    // counts as 0 and gives opacity 255; 300 counts as 100 and gives 0. The first one colour case
    // also sets a second colour, to show that the grey replaces it.
    const struct {
        const char* name;
        sketchkit::GradientColours colours;
        QRgb fore;
        QRgb back;
    } cases[] = {
        {"from 0, to 100",
         {.first = kRed, .second = kBlue, .toTransparency = 100},
         qRgba(255, 0, 0, 255),
         qRgba(0, 0, 255, 0)},
        {"half transparent",
         {.first = kRed, .second = kBlue, .fromTransparency = 50},
         qRgba(255, 0, 0, 127),
         qRgba(0, 0, 255, 255)},
        {"out of range transparencies are clamped",
         {.first = kRed, .second = kBlue, .fromTransparency = -20, .toTransparency = 300},
         qRgba(255, 0, 0, 255),
         qRgba(0, 0, 255, 0)},
        {"one colour, darkness 0 is black",
         {.colourMode = CEffectDlg::kOneColour, .first = kRed, .second = kBlue, .darkness = 0},
         qRgba(255, 0, 0, 255),
         qRgba(0, 0, 0, 255)},
        {"one colour, darkness 100 is white",
         {.colourMode = CEffectDlg::kOneColour, .first = kRed, .darkness = 100},
         qRgba(255, 0, 0, 255),
         qRgba(255, 255, 255, 255)},
    };
    for (const auto& test : cases) {
        // A new fill per case keeps one case's colours from passing for the next one's.
        FillDescription fill;
        sketchkit::ApplyGradientColours(test.colours, fill);
        EXPECT_EQ(fill.fore, test.fore) << test.name;
        EXPECT_EQ(fill.back, test.back) << test.name;
        // No case sets a shading style, so the default 0 makes each fill linear.
        EXPECT_EQ(fill.fillKind, sketchkit::kLinearGradientFill) << test.name;
    }
}

TEST(GradientFill, ShadingStylesSetKindAndMode) {
    for (int style = 0; style < sketchkit::kShadingStyleCount; ++style) {
        // Mode 2 is the marker: styles 0, 1 and 3 must overwrite it, and the path styles 4 and 5
        // must leave it.
        FillDescription fill{.gradientMode = 2};
        sketchkit::ApplyShadingStyle(style, fill);
        const bool linear = style < sketchkit::kFromCorner;
        EXPECT_EQ(fill.fillKind,
                  linear ? sketchkit::kLinearGradientFill : sketchkit::kPathGradientFill)
            << style;
        EXPECT_EQ(fill.gradientMode, linear ? style : 2) << style;
    }
}

// "Effect" on `fill` as the colour pop-up opens it, shown.
struct ShownEffect {
    CEffectDlg dialog;

    explicit ShownEffect(const FillDescription& fill, int pages = CEffectDlg::kGradientPage |
                                                                  CEffectDlg::kPatternPage |
                                                                  CEffectDlg::kPicturePage) {
        // The mask, the fill and the colour mode are all in place before the dialog is shown.
        dialog.m_nPageMask = pages;
        dialog.TakeFill(fill);
        dialog.m_colourMode = CEffectDlg::kTwoColours;
        dialog.show();
    }
    // The default type is enough for visibility checks; a test that reads or sets a control's
    // state names its class.
    template <typename Control = QWidget>
    Control& find(const char16_t* name) {
        return drawtest::control<Control>(dialog, name);
    }
};

using FillPages = StartedStore;

TEST_F(FillPages, EveryTabHoldsItsPage) {
    ShownEffect effect({});
    // findChild matches both class and object name, so a page under another name would come back
    // null.
    EXPECT_NE(effect.dialog.findChild<sketchkit::CFillGradientDlg*>(u"gradientPage"_qs), nullptr);
    EXPECT_NE(effect.dialog.findChild<sketchkit::CFillPatternDlg*>(u"patternPage"_qs), nullptr);
    EXPECT_NE(effect.dialog.findChild<sketchkit::CFillPictureDlg*>(u"picturePage"_qs), nullptr);
}

TEST_F(FillPages, GradientPageOnASolidFillShowsNoPickerAndNoChoice) {
    ShownEffect effect({.fillKind = sketchkit::kSolidFill});
    // isVisible is false for any child of a hidden window, so these checks tell something only
    // because the dialog has been shown.
    EXPECT_FALSE(effect.find(u"firstColour").isVisible());
    EXPECT_FALSE(effect.find(u"secondColour").isVisible());
    EXPECT_FALSE(effect.find(u"darkness").isVisible());
    // The search is recursive, so it takes in the radio buttons of all pages in the dialog.
    for (const QRadioButton* radio : effect.dialog.findChildren<QRadioButton*>()) {
        EXPECT_FALSE(radio->isChecked()) << radio->objectName().toStdString();
    }
}

TEST_F(FillPages, GradientPageShowsTheGradientItOpensOn) {
    // Both path styles share one fill kind and differ in centre: 1 must select style 5 here, while
    // the corner style 4 is expected to give 0 in the next test.
    ShownEffect effect({.fillKind = sketchkit::kPathGradientFill, .centre = 1});
    EXPECT_TRUE(effect.find<QRadioButton>(u"twoColours").isChecked());
    EXPECT_TRUE(effect.find<QRadioButton>(u"shading5").isChecked());
    EXPECT_TRUE(effect.find(u"firstColour").isVisible());
    EXPECT_TRUE(effect.find(u"secondColour").isVisible());
    EXPECT_FALSE(effect.find(u"darkness").isVisible());
    // click() emits clicked as a user's press would; setChecked() would only emit toggled.
    effect.find<QAbstractButton>(u"oneColour").click();
    EXPECT_EQ(effect.dialog.m_colourMode, CEffectDlg::kOneColour);
    EXPECT_FALSE(effect.find(u"secondColour").isVisible());
    EXPECT_TRUE(effect.find(u"darkness").isVisible());
}

TEST_F(FillPages, FromCornerMakesAPathGradientAndKeepsTheMode) {
    // Mode 3 differs from the default and from the new style 4, so keeping it can be seen.
    ShownEffect effect({.fillKind = sketchkit::kLinearGradientFill, .gradientMode = 3});
    effect.find<QAbstractButton>(u"shading4").click();
    EXPECT_EQ(effect.dialog.m_fill.fillKind, sketchkit::kPathGradientFill);
    EXPECT_EQ(effect.dialog.m_fill.gradientMode, 3);
    EXPECT_EQ(effect.dialog.m_shadingStyle, 4);
    EXPECT_EQ(effect.dialog.EditedFill().centre, 0);
}

TEST_F(FillPages, TransparencyCountsOnlyWhenABarMoves) {
    ShownEffect effect(
        {.fillKind = sketchkit::kLinearGradientFill, .fore = 0xFFFF0000, .back = 0xFF0000FF});
    // Typing into the edit alone must leave the fill opaque.
    effect.find<QSpinBox>(u"toEdit").setValue(100);
    EXPECT_EQ(qAlpha(effect.dialog.m_fill.back), 255);
    // Setting the bar in code counts as an ended scroll, because the thumb is not held down.
    effect.find<QScrollBar>(u"toBar").setValue(100);
    EXPECT_EQ(effect.dialog.m_fill.fore, qRgba(255, 0, 0, 255));
    EXPECT_EQ(effect.dialog.m_fill.back, qRgba(0, 0, 255, 0));
    // The edit now says 10 while the bar still stands at 100. Moving the other bar recomputes both
    // colours, and the back opacity must stay 0; taken from the edit it would be (100 − 10) × 255
    // / 100 = 229.
    effect.find<QSpinBox>(u"toEdit").setValue(10);
    effect.find<QScrollBar>(u"fromBar").setValue(100);
    EXPECT_EQ(effect.find<QSpinBox>(u"fromEdit").value(), 100);
    EXPECT_EQ(effect.dialog.m_fill.fore, qRgba(255, 0, 0, 0));
    EXPECT_EQ(qAlpha(effect.dialog.m_fill.back), 0);
}

TEST_F(FillPages, ChosenColourEntersTheGradient) {
    ShownEffect effect({.fillKind = sketchkit::kLinearGradientFill});
    // Calling PopupEnded hands the picker a colour without opening its pop-up.
    effect.find<sketchkit::CColourPicker>(u"firstColour").PopupEnded(true, kBlue);
    effect.find<sketchkit::CColourPicker>(u"secondColour").PopupEnded(true, kRed);
    // Checked after both choices, so the second must not have undone the first.
    EXPECT_EQ(effect.dialog.m_fill.fore, qRgba(0, 0, 255, 255));
    EXPECT_EQ(effect.dialog.m_fill.back, qRgba(255, 0, 0, 255));
}

TEST_F(FillPages, PickedColourMakesAHatchBeforeAHatchIsChosen) {
    // The fill is solid but already carries style 4; picking a colour alone must turn it into a
    // hatch of that style.
    ShownEffect effect({.fillKind = sketchkit::kSolidFill, .hatchStyle = 4},
                       CEffectDlg::kPatternPage);
    effect.find<sketchkit::CColourPicker>(u"foreground").PopupEnded(true, kRed);
    EXPECT_EQ(effect.dialog.m_fill.fillKind, sketchkit::kHatchFill);
    EXPECT_EQ(effect.dialog.m_fill.fore, qRgba(255, 0, 0, 255));
    EXPECT_EQ(effect.dialog.m_fill.hatchStyle, 4);
    // The well must preview the new colour too, and it holds ARGB, not the picker's byte order.
    EXPECT_EQ(effect.find<sketchkit::CHatchWellWnd>(u"well").m_crFore, qRgba(255, 0, 0, 255));
}

TEST_F(FillPages, ChosenHatchIsNamedAndTaken) {
    ShownEffect effect({}, CEffectDlg::kPatternPage);
    auto& well = effect.find<sketchkit::CHatchWellWnd>(u"well");
    // The well stores its value before it sends, so the test sets the member as well as the
    // message's value.
    well.m_nValue = 2;
    platform::sendWindowMessage(well.m_pOwner, sketchkit::CHatchWellWnd::kChosen, 2, 0, &well);
    EXPECT_EQ(effect.dialog.m_fill.fillKind, sketchkit::kHatchFill);
    EXPECT_EQ(effect.dialog.m_fill.hatchStyle, 2);
    EXPECT_EQ(effect.find<QLabel>(u"styleName").text(), u"ForwardDiagonal"_qs);
}

// A picture file of `size` in the test's scratch folder, red on white.
QString pictureFile(const QString& name, QSize size) {
    QImage picture(size, QImage::Format_ARGB32);
    // Every pixel is red, so a sample shows pure red just where the picture was drawn.
    picture.fill(Qt::red);
    const QString path = vektest::scratchFolder() + name;
    // An ASSERT cannot be used in a function that returns a value, so a failed save is recorded
    // and the path is returned all the same.
    EXPECT_TRUE(picture.save(path));
    return path;
}

TEST_F(FillPages, StretchedPictureReopensWithStretch) {
    // The fill has both a wrap mode and stretch; stretch must win when the layout is selected.
    ShownEffect effect({.fillKind = sketchkit::kPictureFill, .wrapMode = 2, .stretch = 1},
                       CEffectDlg::kPicturePage);
    EXPECT_EQ(effect.find<QComboBox>(u"layout").currentIndex(), sketchkit::kStretchedLayout);
}

TEST_F(FillPages, FileThatIsNoImageChangesNothing) {
    const QString path = vektest::scratchFolder() + u"not-a-picture.png"_qs;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    // Closing flushes the text to disk before the page tries to read it as an image.
    file.close();
    // The old file name and solid kind are there to reveal any change the rejected file makes.
    const FillDescription fill{.fillKind = sketchkit::kSolidFill, .pictureFile = u"old.png"_qs};
    ShownEffect effect(fill, CEffectDlg::kPicturePage);
    auto* page = effect.dialog.findChild<sketchkit::CFillPictureDlg*>();
    page->ChoosePicture(path);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Not valid image file!"_qs});
    EXPECT_EQ(effect.dialog.m_fill, fill);
    EXPECT_EQ(effect.find<QLabel>(u"fileName").text(), u"old.png"_qs);
}

TEST_F(FillPages, CenterDrawsThePictureOnceInTheMiddle) {
    ShownEffect effect({}, CEffectDlg::kPicturePage);
    auto* page = effect.dialog.findChild<sketchkit::CFillPictureDlg*>();
    auto& layout = effect.find<QComboBox>(u"layout");
    // The layout is selected before there is a picture, so choosing the file must apply it.
    layout.setCurrentIndex(sketchkit::kCentredLayout);
    page->ChoosePicture(pictureFile(u"small.png"_qs, {4, 4}));
    EXPECT_EQ(effect.dialog.m_fill.fillKind, sketchkit::kPictureFill);
    EXPECT_EQ(effect.dialog.m_fill.wrapMode, 4);
    auto& sample = effect.find<sketchkit::CSampleButton>(u"sample");
    const QImage shown = sample.Render();
    const QPoint middle(shown.width() / 2, shown.height() / 2);
    EXPECT_EQ(shown.pixel(middle), qRgb(255, 0, 0));
    // The 4 × 4 picture reaches about two pixels either side of the middle, so four to the right
    // lies outside it. A tiled picture would be red there and in the corner as well.
    EXPECT_NE(shown.pixel(middle + QPoint(4, 0)), qRgb(255, 0, 0));
    EXPECT_NE(shown.pixel(0, 0), qRgb(255, 0, 0));
}

TEST(PictureLayout, LayoutsSetWrapModeOrStretch) {
    // Mode 3 shows that stretching keeps the wrap mode and that layout 1 later replaces it.
    FillDescription fill{.wrapMode = 3};
    sketchkit::ApplyPictureLayout(sketchkit::kStretchedLayout, fill);
    EXPECT_EQ(fill.fillKind, sketchkit::kPictureFill);
    EXPECT_EQ(fill.stretch, 1);
    EXPECT_EQ(fill.wrapMode, 3);
    EXPECT_EQ(sketchkit::PictureLayoutOf(fill), sketchkit::kStretchedLayout);
    sketchkit::ApplyPictureLayout(1, fill);
    EXPECT_EQ(fill.stretch, 0);
    EXPECT_EQ(fill.wrapMode, 1);
    // A combo box without a selection has index −1; such a layout must leave the wrap mode as it
    // was.
    sketchkit::ApplyPictureLayout(-1, fill);
    EXPECT_EQ(fill.wrapMode, 1);
}

}  // namespace
