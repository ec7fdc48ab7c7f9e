/*
 * Checks how a page mask becomes a settings sheet and how closing that sheet decides what is
 * stored. The first test builds sheets without running them and compares their page titles. The
 * second lets SetParameters open the sheet modally while a callback registered beforehand edits
 * the page and clicks a button; the return value and the stored number then show the outcome.
 */
#include "settings/pages/SetParameters.h"

#include "settings/groups/DrawingToolSettings.h"
#include "settings/pages/PenBrushDialogs.h"
#include "settings/pages/PropertyPenBrush.h"
#include "settings/sheet/PropertyPage.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"

#include <QPushButton>
#include <QStringList>

#include <array>

namespace {

const std::array<prefsmith::SketchkitsInfoTag, 1> kPenTool{{{u"Pen"_qs, 40101}}};

QStringList titles(const prefsmith::CPropertySetting& sheet) {
    QStringList shown;
    for (int index = 0; index < sheet.GetPageCount(); ++index) {
        shown.append(sheet.GetPage(index)->title());
    }
    return shown;
}

using SetParametersTest = StartedStore;

TEST_F(SetParametersTest, PagesComeInTheirFixedOrderWhateverTheBitOrder) {
    struct MaskCase {
        std::uint32_t mask;
        int tools;
        QStringList titles;
    };
    // 0x3F sets six bits but gives only five titles ahead of Flat Machine; the last case shows
    // that bit 0x8 adds no page. With no tools, 0x21 gives Advance alone, so its other bit adds
    // nothing then.
    const MaskCase cases[] = {
        {.mask = 0x3F | prefsmith::kFlatMachinePage,
         .tools = 1,
         .titles = {u"Draw"_qs, u"Rotate"_qs, u"Pen And Brush"_qs, u"Accelerator Key"_qs,
                    u"Advance"_qs, u"Flat Machine"_qs}},
        {.mask = 0x21, .tools = 0, .titles = {u"Advance"_qs}},
        {.mask = prefsmith::kMachineTypePage | 0x8, .tools = 1, .titles = {u"Machine Type"_qs}},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.mask);
        const auto sheet =
            prefsmith::MakeSettingsSheet(c.mask, kPenTool.data(), c.tools, 2, nullptr);
        EXPECT_EQ(titles(*sheet), c.titles);
        EXPECT_EQ(sheet->windowTitle(), u"Settings"_qs);
    }
}

TEST_F(SetParametersTest, OkAppliesTheShownPageAndCancelWritesNothing) {
    SetPenBrushLineParameters(3, 4);
    // The callback must be in place before SetParameters, which does not return until the sheet is
    // closed. The spin takes the value from 4 to 5, and Cancel has to drop that edit.
    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        EXPECT_FALSE(sheet.button(prefsmith::CPropertySetting::ID_APPLY_NOW)->isVisible());
        auto& page = static_cast<prefsmith::CPropertyPenBrush&>(*sheet.GetPage(0));
        page.lineDialog().OnSpin(1);
        sheet.button(prefsmith::CPropertySetting::IDCANCEL)->click();
    });
    EXPECT_FALSE(prefsmith::SetParameters(prefsmith::kPenBrushPage, nullptr, 0, 0, nullptr));
    EXPECT_EQ(GetPenBrushLineParameters(3), 4);

    vektest::whenModal<prefsmith::CPropertySetting>([](prefsmith::CPropertySetting& sheet) {
        auto& page = static_cast<prefsmith::CPropertyPenBrush&>(*sheet.GetPage(0));
        page.lineDialog().OnSpin(1);
        sheet.button(prefsmith::CPropertySetting::IDOK)->click();
    });
    EXPECT_TRUE(prefsmith::SetParameters(prefsmith::kPenBrushPage, nullptr, 0, 0, nullptr));
    EXPECT_EQ(GetPenBrushLineParameters(3), 5);
}

}  // namespace
