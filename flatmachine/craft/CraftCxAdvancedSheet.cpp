#include "flatmachine/craft/CraftCxAdvancedSheet.h"

#include "flatmachine/craft/CraftCxNarrowingPage.h"
#include "flatmachine/craft/CraftCxOtherPage.h"
#include "flatmachine/craft/CraftCxSectionPage.h"
#include "language/LanguageHelper.h"
#include "settings/sheet/PropertySetting.h"

#include <memory>

namespace velmar {

void AddCraftCxAdvancedPages(CPropertySetting& sheet, tagCraftCxSettings& settings) {
    sheet.AddPage(std::make_unique<CCraftCxNarrowingPage>(CraftCxPage::Fore, settings));
    sheet.AddPage(std::make_unique<CCraftCxNarrowingPage>(CraftCxPage::Back, settings));
    sheet.AddPage(std::make_unique<CCraftCxSectionPage>(settings));
    sheet.AddPage(std::make_unique<CCraftCxOtherPage>(settings));
}

bool RunCraftCxAdvancedSheet() {
    tagCraftCxSettings edited = LoadCraftCxSettings();
    return RunCraftAdvancedSheet(
        [&edited](CPropertySetting& sheet) { AddCraftCxAdvancedPages(sheet, edited); });
}

bool RunCraftAdvancedSheet(const std::function<void(CPropertySetting&)>& addPages) {
    CPropertySetting sheet(CLanguageHelper::GetLangString(u"Craft Bill Advanced Settings"_qs));
    constexpr int kListWidth = 100;
    sheet.SetLook(CPropertySetting::kListLook, kListWidth);
    addPages(sheet);
    return sheet.DoModal() == CPropertySetting::IDOK;
}

}  // namespace velmar
