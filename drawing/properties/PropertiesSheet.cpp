#include "drawing/properties/PropertiesSheet.h"

#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/properties/LineProperty.h"
#include "drawing/properties/TextProperty.h"
#include "settings/sheet/PropertySetting.h"

#include <memory>

namespace sketchkit {

bool EditObjectLook(CDrawObj& object, QWidget* parent) {
    CPropertySetting sheet(u"Properties"_qs, parent);
    auto owned = std::make_unique<CLineProperty>();
    CLineProperty& page = *owned;
    page.ReadFromObject(object);
    sheet.AddPage(std::move(owned));
    if (sheet.DoModal() != CPropertySetting::IDOK) {
        return false;
    }
    page.WriteToObject(object);
    object.Invalidate();
    return true;
}

std::optional<TextEntry> AskForText(EditView& view) {
    CPropertySetting sheet(u"Input Text"_qs, dynamic_cast<QWidget*>(&view));
    auto owned = std::make_unique<CTextProperty>();
    CTextProperty& page = *owned;
    sheet.AddPage(std::move(owned));
    if (sheet.DoModal() != CPropertySetting::IDOK) {
        return std::nullopt;
    }
    const TextCharFormat& format = page.GetCharFormat();
    return TextEntry{.text = page.GetText(),
                     .format = {.face = format.face, .heightTwips = format.height}};
}

}  // namespace sketchkit
