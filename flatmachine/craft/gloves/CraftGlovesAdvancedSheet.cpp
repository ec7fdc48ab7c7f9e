/*
 * Puts the three gloves pages into a sheet that takes ownership of them, and hands that same
 * function to RunCraftAdvancedSheet, whose result is passed on unchanged.
 */
#include "flatmachine/craft/gloves/CraftGlovesAdvancedSheet.h"

#include "flatmachine/craft/CraftCxAdvancedSheet.h"
#include "flatmachine/craft/gloves/CraftGlovesAdvancedPage.h"
#include "settings/sheet/PropertySetting.h"

#include <memory>

namespace velmar {

void AddCraftGlovesAdvancedPages(prefsmith::CPropertySetting& sheet) {
    sheet.AddPage(std::make_unique<CCraftGlovesAdvancedStitch>());
    sheet.AddPage(std::make_unique<CCraftGlovesAdvancedSpeed>());
    sheet.AddPage(std::make_unique<CCraftGlovesAdvancedSink>());
}

bool RunCraftGlovesAdvancedSheet() {
    return RunCraftAdvancedSheet(u"Craft Bill Advanced Settings"_qs, AddCraftGlovesAdvancedPages);
}

}  // namespace velmar
