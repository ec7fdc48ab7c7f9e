#pragma once

namespace prefsmith {
class CPropertySetting;
}

namespace velmar {

// The Stitch, Speed and Sink pages, in this order, each over its own copy of
// the stored settings.
void AddCraftGlovesAdvancedPages(prefsmith::CPropertySetting& sheet);

// "Craft Bill Advanced Settings" over the stored gloves settings; true when
// it closed with OK, after the pages that were shown stored their keys.
bool RunCraftGlovesAdvancedSheet();

}  // namespace velmar
