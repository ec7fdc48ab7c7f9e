#pragma once

class CPropertySetting;

namespace velmar {

struct tagCraftCxSettings;

// The Fore, Back, Section and Other pages, in this order, over `settings`,
// which must outlive the sheet.
void AddCraftCxAdvancedPages(CPropertySetting& sheet, tagCraftCxSettings& settings);

// "Craft Bill Advanced Settings" over the stored craft settings; true when
// it closed with OK, after the pages that were shown stored their keys.
bool RunCraftCxAdvancedSheet();

// "option settings", the Section and Other pages that the DAT import's
// start and top rows read, over the stored craft settings; as above.
bool RunDatImportOptionSheet();

}  // namespace velmar
