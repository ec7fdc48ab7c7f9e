/*
 * Puts together the modal sheets in which the craft settings are edited. Each of the two
 * stored-settings entry points loads one copy, lets its pages share it by reference, and leaves
 * title, look and modal run to RunCraftAdvancedSheet. The pages do the storing; nothing is written
 * back here.
 */
#include "flatmachine/craft/CraftCxAdvancedSheet.h"

#include "flatmachine/craft/CraftCxNarrowingPage.h"
#include "flatmachine/craft/CraftCxOtherPage.h"
#include "flatmachine/craft/CraftCxSectionPage.h"
#include "language/LanguageHelper.h"
#include "settings/sheet/PropertySetting.h"

#include <memory>

namespace velmar {

void AddCraftCxAdvancedPages(prefsmith::CPropertySetting& sheet, tagCraftCxSettings& settings) {
    sheet.AddPage(std::make_unique<CCraftCxNarrowingPage>(CraftCxPage::Fore, settings));
    sheet.AddPage(std::make_unique<CCraftCxNarrowingPage>(CraftCxPage::Back, settings));
    sheet.AddPage(std::make_unique<CCraftCxSectionPage>(settings));
    sheet.AddPage(std::make_unique<CCraftCxOtherPage>(settings));
}

bool RunCraftCxAdvancedSheet() {
    // This copy lives in the caller's frame, which lasts until the modal sheet has returned, as
    // the pages refer to it throughout.
    tagCraftCxSettings edited = LoadCraftCxSettings();
    return RunCraftAdvancedSheet(
        u"Craft Bill Advanced Settings"_qs,
        [&edited](prefsmith::CPropertySetting& sheet) { AddCraftCxAdvancedPages(sheet, edited); });
}

bool RunDatImportOptionSheet() {
    tagCraftCxSettings edited = LoadCraftCxSettings();
    return RunCraftAdvancedSheet(u"option settings"_qs,
                                 [&edited](prefsmith::CPropertySetting& sheet) {
                                     sheet.AddPage(std::make_unique<CCraftCxSectionPage>(edited));
                                     sheet.AddPage(std::make_unique<CCraftCxOtherPage>(edited));
                                 });
}

bool RunCraftAdvancedSheet(const QString& title,
                           const std::function<void(prefsmith::CPropertySetting&)>& addPages) {
    prefsmith::CPropertySetting sheet(CLanguageHelper::GetLangString(title));
    constexpr int kListWidth = 100;
    sheet.SetLook(prefsmith::CPropertySetting::kListLook, kListWidth);
    // Pages go in before DoModal, which blocks until the sheet is closed.
    addPages(sheet);
    // Any ending other than OK gives false, which tells nothing about what the pages stored
    // meanwhile.
    return sheet.DoModal() == prefsmith::CPropertySetting::IDOK;
}

}  // namespace velmar
