#pragma once

#include <QString>

#include <functional>

namespace prefsmith {
class CPropertySetting;
}

namespace velmar {

struct tagCraftCxSettings;

// The Fore, Back, Section and Other pages, in this order, over `settings`,
// which must outlive the sheet.
void AddCraftCxAdvancedPages(prefsmith::CPropertySetting& sheet, tagCraftCxSettings& settings);

// "Craft Bill Advanced Settings" over the stored craft settings; true when
// it closed with OK, after the pages that were shown stored their keys.
bool RunCraftCxAdvancedSheet();

// "option settings", the Section and Other pages that the DAT import's
// start and top rows read, over the stored craft settings; as above.
bool RunDatImportOptionSheet();

// A sheet titled `title` (translated) in the list look, with the pages that
// `addPages` adds; true when it closed with OK.
bool RunCraftAdvancedSheet(const QString& title,
                           const std::function<void(prefsmith::CPropertySetting&)>& addPages);

}  // namespace velmar
