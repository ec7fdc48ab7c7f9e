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

namespace {

// A sheet of list look over a copy of the stored craft settings.
template <typename AddPages>
bool RunSheet(const QString& title, AddPages addPages) {
    tagCraftCxSettings edited = LoadCraftCxSettings();
    CPropertySetting sheet(CLanguageHelper::GetLangString(title));
    constexpr int kListWidth = 100;
    sheet.SetLook(CPropertySetting::kListLook, kListWidth);
    addPages(sheet, edited);
    return sheet.DoModal() == CPropertySetting::IDOK;
}

}  // namespace

bool RunCraftCxAdvancedSheet() {
    return RunSheet(u"Craft Bill Advanced Settings"_qs, AddCraftCxAdvancedPages);
}

bool RunDatImportOptionSheet() {
    return RunSheet(u"option settings"_qs,
                    [](CPropertySetting& sheet, tagCraftCxSettings& settings) {
                        sheet.AddPage(std::make_unique<CCraftCxSectionPage>(settings));
                        sheet.AddPage(std::make_unique<CCraftCxOtherPage>(settings));
                    });
}

}  // namespace velmar
