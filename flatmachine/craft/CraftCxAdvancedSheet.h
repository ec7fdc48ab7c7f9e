#pragma once

#include <functional>

class CPropertySetting;

namespace velmar {

struct tagCraftCxSettings;

// The Fore, Back, Section and Other pages, in this order, over `settings`,
// which must outlive the sheet.
void AddCraftCxAdvancedPages(CPropertySetting& sheet, tagCraftCxSettings& settings);

// "Craft Bill Advanced Settings" over the stored craft settings; true when
// it closed with OK, after the pages that were shown stored their keys.
bool RunCraftCxAdvancedSheet();

// "Craft Bill Advanced Settings" in the list look, with the pages that
// `addPages` adds; true when it closed with OK.
bool RunCraftAdvancedSheet(const std::function<void(CPropertySetting&)>& addPages);

}  // namespace velmar
