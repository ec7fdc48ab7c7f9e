/*
 * Runs the Template sheet as a modal dialog and loads the bitmaps of whatever was chosen in it.
 * The browser page and the file page each record their own answer, chooseTemplate settles which
 * one counts, and the matching loader fills the list. Cancelling, or choosing nothing, returns
 * false.
 */
#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/PropertyOther.h"
#include "machinebase/templates/PropertyTPF.h"
#include "machinebase/templates/TemplateChoice.h"
#include "settings/sheet/PropertySetting.h"

namespace stitchbed {

bool CStitchbedType::TemplateSelect(std::list<BitmapInfoTag>& bitmaps) {
    prefsmith::CPropertySetting sheet(CLanguageHelper::GetLangString(u"Template"_qs));
    auto browser = std::make_unique<CPropertyOther>(this);
    auto file = std::make_unique<CPropertyTPF>(this);
    // Moving the unique_ptr does not move the page, so these references stay usable after AddPage.
    // They are read after DoModal, while the sheet is still in scope.
    const CPropertyOther& browsed = *browser;
    const CPropertyTPF& filed = *file;
    sheet.AddPage(std::move(browser));
    sheet.AddPage(std::move(file));
    if (sheet.DoModal() != prefsmith::CPropertySetting::IDOK) {
        return false;
    }
    const TemplateChoice choice = chooseTemplate(browsed.m_nTemplateId, filed.m_strFile);
    switch (choice.kind) {
        case TemplateChoice::Kind::Library:
            return TemplateSelect(choice.id, bitmaps, true);
        case TemplateChoice::Kind::File:
            return GetBitmapFromTPF(choice.path, bitmaps, false);
        case TemplateChoice::Kind::None:
            break;
    }
    return false;
}

}  // namespace stitchbed
