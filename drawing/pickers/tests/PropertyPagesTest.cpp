/*
 * Tests the property pages for lines, fills and text, from single controls up to whole sheets
 * opened on an object. A page reads an object's look into its controls and writes it back, so the
 * main rule is that an unedited page changes nothing it can represent. Sheets and the effect
 * dialog are modal, so each test installs a handler before it triggers them, and a nested dialog
 * gets its handler inside the outer one. The text page takes its starting text and font from the
 * settings store, and only OK writes them back.
 */
#include "drawing/objects/DrawPoly.h"
#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "drawing/pickers/ArrowPicker.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/ColourPopupWnd.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/MyTabCtrl.h"
#include "drawing/properties/LineProperty.h"
#include "drawing/properties/PropertiesSheet.h"
#include "drawing/properties/TextFormatPage.h"
#include "drawing/properties/TextProperty.h"
#include "drawing/tests/DialogTesting.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tests/PointerInput.h"
#include "drawing/tests/TestEditView.h"
#include "drawing/tests/ToolTesting.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

namespace {

using sketchkit::CDrawObj;
using sketchkit::ObjectLook;

// A look with every field away from its default.
ObjectLook unusualLook() {
    // Start and end fields differ (sizes 5 and 9, caps 241 and 19), so swapping them would show.
    // The caps have to be ones with an arrow style of their own, because others come back as 16
    // from the line page.
    return {.dashStyle = 3,
            .dashCap = 1,
            .fillStyle = sketchkit::kHatchFill,
            .penBrushMode = sketchkit::kLinearGradientFill,
            .transparency = 40,
            .fillColor = qRgba(255, 0, 0, 255),
            .secondColor = qRgba(0, 0, 255, 128),
            .lineColor = qRgba(0, 128, 0, 200),
            .penEndColor = qRgba(10, 20, 30, 40),
            .lineWidth = 7,
            .gradientDirection = 2,
            .penGradientMode = 1,
            .hatchStyle = 17,
            .startArrowSize = 5,
            .endArrowSize = 9,
            .startCap = 241,
            .endCap = 19,
            .fillPictureName = u"/tmp/p.png"_qs,
            .wrapMode = 3,
            .swapGradientCentre = 1,
            .stretchPicture = 1,
            .flags = 7};
}

// An object whose two ends may carry arrow heads.
class ArrowLine : public CDrawObj {
public:
    using CDrawObj::CDrawObj;
    bool HasArrowEnds() const override { return true; }
};

// The line page read from `object`, shown on its own.
struct ShownLinePage {
    sketchkit::CLineProperty page;

    explicit ShownLinePage(const CDrawObj& object) {
        page.ReadFromObject(object);
        page.show();
    }
    template <typename Control = QWidget>
    Control& find(const char16_t* name) {
        return drawtest::control<Control>(page, name);
    }
};

using PropertyPages = StartedStore;

TEST_F(PropertyPages, UneditedLinePageWritesTheObjectBackUnchanged) {
    constexpr QRgb kOpaque = 0xFF808080;
    // Most looks must come back as they went in. Cap 17 is the exception: the arrow picker knows
    // it as style 0, which is written as 16.
    const struct {
        const char* name;
        ObjectLook look;
        ObjectLook written;
    } cases[] = {
        {"every field", unusualLook(), unusualLook()},
        {"solid fill and line",
         {.fillColor = 0xFF102030, .lineColor = 0xFF405060, .flags = 3},
         {.fillColor = 0xFF102030, .lineColor = 0xFF405060, .flags = 3}},
        {"cap 17 is no arrow",
         {.fillColor = kOpaque, .lineColor = kOpaque, .startCap = 17, .endCap = 17},
         {.fillColor = kOpaque, .lineColor = kOpaque, .startCap = 16, .endCap = 16}},
        {"fill and line off",
         {.fillColor = kOpaque, .lineColor = kOpaque, .flags = 4},
         {.fillColor = kOpaque, .lineColor = kOpaque, .flags = 4}},
    };
    for (const auto& test : cases) {
        sketchkit::CDrawPoly object(platform::Rect{0, 0, 10, 10});
        object.SetLook(test.look);
        // The page is not shown here, so reading and writing have to work without a visible
        // window.
        sketchkit::CLineProperty page;
        page.ReadFromObject(object);
        page.WriteToObject(object);
        EXPECT_EQ(object.GetLook(), test.written) << test.name;
    }
}

TEST_F(PropertyPages, ArrowControlsFollowTheObjectsEnds) {
    sketchkit::CDrawPoly poly(platform::Rect{0, 0, 10, 10});
    poly.SetLook(unusualLook());
    ShownLinePage polyPage(poly);
    EXPECT_FALSE(polyPage.page.ArrowsEnabled());
    // An object without arrow ends still has caps and sizes, and the unedited page keeps them;
    // only the controls are disabled.
    for (const char16_t* name : {u"startArrow", u"endArrow", u"startSize", u"endSize"}) {
        EXPECT_FALSE(polyPage.find(name).isEnabled()) << QString::fromUtf16(name).toStdString();
    }

    ArrowLine line(platform::Rect{0, 0, 10, 10});
    line.SetLook(unusualLook());
    ShownLinePage linePage(line);
    EXPECT_TRUE(linePage.find(u"startArrow").isEnabled());
    EXPECT_EQ(linePage.find<sketchkit::CArrowPicker>(u"startArrow").GetArrowStyle(), 2);
    // Reports a finished pop-up directly, without opening one. Style 1 is written as cap 20, while
    // the untouched start arrow goes from 241 to style 2 and back to 241.
    linePage.find<sketchkit::CArrowPicker>(u"endArrow").PopupEnded(true, 1);
    linePage.find<QSpinBox>(u"endSize").setValue(12);
    linePage.page.WriteToObject(line);
    EXPECT_EQ(line.GetArrow(CDrawObj::kEndArrow), 20);
    EXPECT_EQ(line.GetLook().endArrowSize, 12);
    EXPECT_EQ(line.GetArrow(CDrawObj::kStartArrow), 241);
}

// Ends the selection of `picker`'s pop-up on `item`.
void chooseRow(sketchkit::CColourPicker& picker, int item) {
    picker.click();
    auto& popup = drawtest::openedPopup<sketchkit::CColourPopupWnd>();
    const QPoint middle = popup.layout().itemRect(item).center();
    drawtest::moveTo(popup, middle);
    drawtest::releaseAt(popup, middle);
}

TEST_F(PropertyPages, NoFillClearsTheFillAndAColourSetsItAgain) {
    sketchkit::CDrawPoly object(platform::Rect{0, 0, 10, 10});
    object.SetLook({.flags = 3});
    ShownLinePage shown(object);
    auto& fill = shown.find<sketchkit::CColourPicker>(u"fillColour");
    chooseRow(fill, sketchkit::kNoFillItem);
    shown.page.WriteToObject(object);
    // Only the fill flag is cleared; the outline, which was also on at the start, must stay.
    EXPECT_EQ(object.GetFlags() & CDrawObj::kFill, 0);
    EXPECT_NE(object.GetFlags() & CDrawObj::kOutline, 0);
    // Cell 16 is red. Choosing any colour after "no fill" also has to switch the fill on again, or
    // the new colour would not be painted.
    chooseRow(fill, 16);
    shown.page.WriteToObject(object);
    EXPECT_NE(object.GetFlags() & CDrawObj::kFill, 0);
    EXPECT_EQ(object.GetFillColor(), qRgba(255, 0, 0, 255));
}

TEST_F(PropertyPages, LineColourOffersTheGradientTabOnly) {
    sketchkit::CDrawPoly object(platform::Rect{0, 0, 10, 10});
    ShownLinePage shown(object);
    // Starts at 0 so that the check below fails if the dialog never appears.
    int tabs = 0;
    vektest::whenModalAppears<sketchkit::CEffectDlg>([&tabs](sketchkit::CEffectDlg& dialog) {
        tabs = dialog.tabs().count();
        dialog.reject();
    });
    chooseRow(shown.find<sketchkit::CColourPicker>(u"lineColour"), sketchkit::kEffectItem);
    EXPECT_EQ(tabs, 1);
    EXPECT_EQ(shown.find<sketchkit::CColourPicker>(u"fillColour").m_nEffectMask, 7);
}

TEST_F(PropertyPages, SheetSetsARedLinearGradientOnAPolyline) {
    sketchkit::CDrawPoly object(platform::Rect{0, 0, 10, 10});
    object.SetLook({.fillColor = 0xFFFFFFFF, .flags = 3});
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.windowTitle(), u"Properties"_qs);
        EXPECT_EQ(sheet.GetPageCount(), 1);
        // Installed while the sheet is already open, because the effect dialog appears only when
        // the row is chosen further down. Its handler has to finish before the sheet's OK is
        // clicked.
        vektest::whenModalAppears<sketchkit::CEffectDlg>([](sketchkit::CEffectDlg& effect) {
            drawtest::control<QAbstractButton>(effect, u"twoColours").click();
            drawtest::control<QAbstractButton>(effect, u"shading0").click();
            drawtest::control<sketchkit::CColourPicker>(effect, u"firstColour")
                .PopupEnded(true, 0x0000FF);
            drawtest::control<sketchkit::CColourPicker>(effect, u"secondColour")
                .PopupEnded(true, 0x00FFFF);
            effect.accept();
        });
        chooseRow(drawtest::control<sketchkit::CColourPicker>(sheet, u"fillColour"),
                  sketchkit::kEffectItem);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    // Returns once the handler above has closed the sheet, and is true only for OK. The object is
    // written at that point.
    ASSERT_TRUE(sketchkit::EditObjectLook(object));
    EXPECT_EQ(object.GetFillStyle(), sketchkit::kLinearGradientFill);
    EXPECT_EQ(object.GetLook().gradientDirection, 0);
    EXPECT_EQ(object.GetFillColor(), qRgba(255, 0, 0, 255));
    // The picker's 0x00FFFF has red in the low byte, so red and green are full: yellow.
    EXPECT_EQ(object.GetLook().secondColor, qRgba(255, 255, 0, 255));
    EXPECT_NE(object.GetFlags() & CDrawObj::kFill, 0);
}

TEST_F(PropertyPages, CancelledSheetLeavesTheObject) {
    sketchkit::CDrawPoly object(platform::Rect{0, 0, 10, 10});
    object.SetLook(unusualLook());
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        drawtest::control<QSpinBox>(sheet, u"lineWidth").setValue(30);
        sheet.reject();
    });
    // The line width was set to 30 in the sheet, but Cancel drops it and the object keeps its 7.
    EXPECT_FALSE(sketchkit::EditObjectLook(object));
    EXPECT_EQ(object.GetLook(), unusualLook());
}

// The text page shown on its own.
struct ShownTextPage {
    sketchkit::CTextProperty page;

    // A null pointer means that the caller has no text, and the page then offers the last text
    // used. A pointer to an empty string is a text of its own and leaves the edit empty.
    explicit ShownTextPage(const QString* text = nullptr) {
        if (text != nullptr) {
            page.SetText(*text);
        }
        page.show();
    }
    QPlainTextEdit& edit() { return drawtest::control<QPlainTextEdit>(page, u"text"); }
};

TEST_F(PropertyPages, TextPageStartsFromEmptySettings) {
    ShownTextPage shown;
    const sketchkit::TextCharFormat& format = shown.page.GetCharFormat();
    EXPECT_EQ(format.face, u"Arial"_qs);
    // Heights count 20 units to the font size, so 240 appears as 12 pixels in the edit.
    EXPECT_EQ(format.height, 240);
    EXPECT_EQ(format.effects, 0u);
    EXPECT_EQ(format.mask, 0xE800000Fu);
    EXPECT_EQ(shown.edit().font().pixelSize(), 12);
    EXPECT_FALSE(shown.edit().font().bold());
    EXPECT_TRUE(shown.edit().toPlainText().isEmpty());
}

TEST_F(PropertyPages, CallersTextWinsOverTheLastText) {
    // Entry 8 of the string settings holds the last text typed, which only the third page below
    // may show.
    SetTextStringParameters(8, u"last"_qs);
    const QString own = u"the object's"_qs;
    ShownTextPage withText(&own);
    EXPECT_EQ(withText.edit().toPlainText(), own);
    const QString empty;
    ShownTextPage withEmptyText(&empty);
    EXPECT_TRUE(withEmptyText.edit().toPlainText().isEmpty());
    ShownTextPage forNewText;
    EXPECT_EQ(forNewText.edit().toPlainText(), u"last"_qs);
}

TEST_F(PropertyPages, ChosenFontKeepsTheStoredMaskAndEffects) {
    SetTextParameters(3, 0x1234);
    // The stored effects are 0x42. The bold font switches bit 1 on and bit 2 off but leaves 0x40
    // alone, which gives 0x41.
    SetTextParameters(4, 0x40 | 2);
    ShownTextPage shown;
    QFont bold(QString(40, u'F'), 18);
    bold.setBold(true);
    shown.page.TakeChosenFont(bold);
    const sketchkit::TextCharFormat& format = shown.page.GetCharFormat();
    // Face names are cut to 31 characters, both for a chosen font and, as checked at the end, for
    // one loaded from the settings.
    EXPECT_EQ(format.face, QString(31, u'F'));
    // The 18 point font times 20 units gives 360.
    EXPECT_EQ(format.height, 360);
    EXPECT_EQ(format.effects, 0x40u | 1u);
    EXPECT_EQ(format.mask, 0x1234u);
    EXPECT_TRUE(shown.edit().font().bold());

    SetTextStringParameters(1, QString(40, u'G'));
    EXPECT_EQ(sketchkit::LoadTextCharFormat().face, QString(31, u'G'));
}

// The text page in a sheet, typed into and closed with OK or Cancel.
void typeTextAndClose(bool ok) {
    prefsmith::CPropertySetting sheet(u"Properties"_qs);
    // The sheet takes ownership of the page, so the handler has to get at it through GetPage.
    sheet.AddPage(std::make_unique<sketchkit::CTextProperty>());
    vektest::whenModal<prefsmith::CPropertySetting>([ok](prefsmith::CPropertySetting& shown) {
        drawtest::control<QPlainTextEdit>(shown, u"text").setPlainText(u"typed"_qs);
        auto* page = dynamic_cast<sketchkit::CTextProperty*>(shown.GetPage(0));
        QFont bold(u"Courier"_qs, 10);
        bold.setBold(true);
        // Stands in for the font dialog, so that text and font are both changed before the sheet
        // closes.
        page->TakeChosenFont(bold);
        if (ok) {
            shown.button(prefsmith::CPropertySetting::IDOK)->click();
        } else {
            shown.reject();
        }
    });
    sheet.DoModal();
}

TEST_F(PropertyPages, TextPageKeepsTheTextAndFormatOnlyOnOk) {
    // The cancelled run has to come first: it is checked against a fresh store, which the OK run
    // then fills.
    typeTextAndClose(false);
    QString text;
    QString face;
    GetTextStringParameters(8, text);
    GetTextStringParameters(1, face);
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(face, u"Arial"_qs);
    EXPECT_EQ(GetTextParameters(4), 0);

    typeTextAndClose(true);
    GetTextStringParameters(8, text);
    GetTextStringParameters(1, face);
    EXPECT_EQ(text, u"typed"_qs);
    EXPECT_EQ(face, u"Courier"_qs);
    EXPECT_EQ(GetTextParameters(4), 1);
    // Ten points at 20 units each.
    EXPECT_EQ(GetTextParameters(5), 200);
}

TEST_F(PropertyPages, FormatPageWritesBorderAlignmentAndLook) {
    const sketchkit::TextObjectFormat read{.look = unusualLook(), .alignment = 2, .border = 1};
    sketchkit::CTextFormatPage page;
    page.ReadFromObject(read);
    sketchkit::TextObjectFormat written;
    written.look.flags = 7;
    page.WriteToObject(written);
    EXPECT_EQ(written.alignment, 2);
    EXPECT_EQ(written.border, 1);
    // The arrow sizes, the caps and the dash cap do not carry over from the look that was read;
    // everything else does.
    ObjectLook expected = unusualLook();
    expected.startArrowSize = 0;
    expected.endArrowSize = 0;
    expected.startCap = 16;
    expected.endCap = 16;
    expected.dashCap = 2;
    EXPECT_EQ(written.look, expected);

    drawtest::control<QComboBox>(page, u"border").setCurrentIndex(3);
    page.WriteToObject(written);
    EXPECT_EQ(written.border, 3);
}

// A rectangle's sheet is one undoable step; a text's edits its text and
// format in place.
TEST_F(PropertyPages, ObjectsEditTheirPropertiesAsTheirKindSays) {
    drawtest::TestDocument document;
    document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {20, 20});
    drawtest::TestEditView view(document);
    // The document owns the rectangle. The reference is used across an edit and an undo, so both
    // have to change the object in place rather than replace it.
    CDrawObj& rect =
        *document.Add(std::make_unique<sketchkit::CDrawRect>(platform::Rect{1, 1, 5, 5}), 0, -1);
    vektest::whenModal<prefsmith::CPropertySetting>(
        [](prefsmith::CPropertySetting& sheet) { sheet.reject(); });
    rect.OnEditProperties(view);
    EXPECT_TRUE(drawtest::undoNames(view).isEmpty()) << "cancelled";

    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_EQ(sheet.GetPageCount(), 1);
        drawtest::control<QSpinBox>(sheet, u"lineWidth").setValue(6);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    rect.OnEditProperties(view);
    EXPECT_EQ(rect.GetLineWidth(), 6);
    // The cancelled sheet added no step, so the confirmed one is the only entry, and undoing it
    // brings back the line width of 1.
    EXPECT_EQ(drawtest::undoNames(view), QStringList{u"Editing"_qs});
    view.EditUndo(1);
    EXPECT_EQ(rect.GetLineWidth(), 1);

    sketchkit::CDrawText text(platform::Rect{0, 0, 10, 4});
    text.SetText(u"old"_qs);
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        // A text object gets the text page first and the format page second, where a rectangle has
        // a single page.
        EXPECT_EQ(sheet.GetPageCount(), 2);
        drawtest::control<QPlainTextEdit>(sheet, u"text").setPlainText(u"new"_qs);
        sheet.SetActivePage(1);
        drawtest::control<QComboBox>(sheet, u"border").setCurrentIndex(0);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    text.OnEditProperties(view);
    EXPECT_EQ(text.GetText(), u"new"_qs);
    // Border entry 0 is the rectangular frame. This text was never added to the document, so the
    // edit is checked on the object itself.
    EXPECT_EQ(text.GetFrame(), sketchkit::CDrawText::kFrameRectangle);
}

}  // namespace
