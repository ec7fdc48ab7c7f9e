/*
 * Assembles the settings sheet from the pages a bit mask selects and runs it as a modal dialog.
 * MakeSettingsSheet hands the finished sheet to its caller, while SetParameters keeps it just for
 * the length of the dialog and reduces the outcome to OK or not.
 */
#include "settings/pages/SetParameters.h"

#include "language/LanguageHelper.h"
#include "settings/pages/PropertyAccelerator.h"
#include "settings/pages/PropertyDraw.h"
#include "settings/pages/PropertyFlat.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/pages/PropertyMain.h"
#include "settings/pages/PropertyPenBrush.h"
#include "settings/pages/PropertyRotate.h"
#include "settings/sheet/PropertySetting.h"

namespace prefsmith {

namespace {

constexpr int kNavigationWidth = 100;

}  // namespace

std::unique_ptr<CPropertySetting> MakeSettingsSheet(std::uint32_t mask,
                                                    const SketchkitsInfoTag* tools, int count,
                                                    int machineKind, QMenu* machineMenu) {
    auto sheet = std::make_unique<CPropertySetting>(CLanguageHelper::GetLangString(u"Settings"_qs),
                                                    nullptr, 0);
    sheet->SetLook(CPropertySetting::kListLook, kNavigationWidth);
    // Takes ownership of the page either way: a selected page moves on into the sheet, an
    // unselected one is destroyed when the call ends. The page is therefore constructed even when
    // its bit is clear. Mask 0x6 adds the Draw and Rotate pages and discards the others.
    const auto add = [&sheet, mask](std::uint32_t bit,
                                    std::unique_ptr<prefsmith::PropertyPage> page) {
        if ((mask & bit) != 0) {
            sheet->AddPage(std::move(page));
        }
    };
    // The order of these calls sets the order of the pages, whatever the values of their bits.
    add(kDrawPage, std::make_unique<CPropertyDraw>());
    add(kRotatePage, std::make_unique<CPropertyRotate>());
    add(kPenBrushPage, std::make_unique<CPropertyPenBrush>());
    // Without tools the page is not even constructed, so mask 0x20 with a count of 0 yields a
    // sheet with no page.
    if (count > 0) {
        add(kAcceleratorPage,
            std::make_unique<CPropertyAccelerator>(tools, count, machineMenu, machineKind));
    }
    add(kAdvancePage, std::make_unique<CPropertyMain>());
    add(kMachineTypePage, std::make_unique<CPropertyMachineType>());
    add(kFlatMachinePage, std::make_unique<CPropertyFlat>());
    return sheet;
}

bool SetParameters(std::uint32_t mask, const SketchkitsInfoTag* tools, int count, int machineKind,
                   QMenu* machineMenu) {
    const std::unique_ptr<CPropertySetting> sheet =
        MakeSettingsSheet(mask, tools, count, machineKind, machineMenu);
    // The sheet must outlive DoModal; the local pointer destroys it on return. Every result other
    // than IDOK gives false.
    return sheet->DoModal() == CPropertySetting::IDOK;
}

}  // namespace prefsmith
