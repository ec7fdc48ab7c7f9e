#include "drawing/properties/PropertiesSheet.h"

#include "drawing/document/DrawObj.h"
#include "drawing/properties/LineProperty.h"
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

}  // namespace sketchkit
