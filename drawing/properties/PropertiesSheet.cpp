/*
 * Runs the modal dialogs that edit an object's look or text and the one that asks for new text.
 * The editing functions build a sheet, fill its pages from the object, run DoModal and write back
 * only after IDOK, so the object is not touched while the dialog is open. EditLookUndoably wraps
 * EditObjectLook and hands the view an action when the edit was accepted.
 */
#include "drawing/properties/PropertiesSheet.h"

#include "drawing/document/DrawObj.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawText.h"
#include "drawing/properties/LineProperty.h"
#include "drawing/properties/TextFormatPage.h"
#include "drawing/properties/TextProperty.h"
#include "drawing/undo/ObjectActions.h"
#include "platform/journal/Journal.h"
#include "settings/sheet/PropertySetting.h"

#include <memory>
#include <new>

namespace sketchkit {
namespace {

// Adds a page of the sheet's own and answers it.
template <typename Page>
Page& addPage(prefsmith::CPropertySetting& sheet) {
    auto owned = std::make_unique<Page>();
    // The reference is taken before the move, since `owned` no longer holds the page afterwards.
    // It must not be used once the sheet is gone.
    Page& page = *owned;
    sheet.AddPage(std::move(owned));
    return page;
}

// The line page, and the text page after it when asked for; OK writes the
// line page into the object.
bool editLook(CDrawObj& object, QWidget* parent, bool withTextPage) {
    prefsmith::CPropertySetting sheet(u"Properties"_qs, parent);
    CLineProperty& line = addPage<CLineProperty>(sheet);
    // Has to precede DoModal, as the page enables its arrow controls from what it read here.
    line.ReadFromObject(object);
    if (withTextPage) {
        addPage<CTextProperty>(sheet);
    }
    if (sheet.DoModal() != prefsmith::CPropertySetting::IDOK) {
        return false;
    }
    line.WriteToObject(object);
    object.Invalidate();
    return true;
}

}  // namespace

bool EditObjectLook(CDrawObj& object, QWidget* parent) {
    return editLook(object, parent, false);
}

bool EditObjectProperties(CDrawObj& object, QWidget* parent) {
    return editLook(object, parent, true);
}

bool EditTextObject(CDrawText& object, QWidget* parent) {
    prefsmith::CPropertySetting sheet(u"Properties"_qs, parent);
    CTextProperty& text = addPage<CTextProperty>(sheet);
    text.SetText(object.GetText());
    CTextFormatPage& format = addPage<CTextFormatPage>(sheet);
    // A working copy of the object's values: the page reads it before the dialog and writes into
    // it after OK. Whatever the page leaves alone therefore returns to the object with its old
    // value.
    TextObjectFormat shown{.look = object.GetLook(),
                           .alignment = object.GetTextAlignment(),
                           .border = object.GetFrame()};
    format.ReadFromObject(shown);
    if (sheet.DoModal() != prefsmith::CPropertySetting::IDOK) {
        return false;
    }
    format.WriteToObject(shown);
    object.SetText(text.GetText());
    object.SetLook(shown.look);
    object.SetTextAlignment(shown.alignment);
    object.SetFrame(shown.border);
    object.Invalidate();
    return true;
}

void EditLookUndoably(CDrawObj& object, EditView& view, const QString& failure) {
    std::unique_ptr<CEditAction> edit;
    try {
        // The action is made while the object is still unchanged. If memory runs out, the failure
        // is logged and the dialog does not open.
        edit = std::make_unique<CEditAction>(view, object);
    } catch (const std::bad_alloc&) {
        platform::String_Print(u".\\DRAWOBJ"_qs, __LINE__, platform::kJournalError, failure);
        return;
    }
    // After Cancel the action is not handed over, and the unique_ptr deletes it on return.
    if (EditObjectLook(object, view.GetDialogParent())) {
        view.StartAction(std::move(edit));
    }
}

std::optional<TextEntry> AskForText(EditView& view) {
    // The pointer cast gives null when the view is not a widget, and the sheet then has no parent.
    prefsmith::CPropertySetting sheet(u"Input Text"_qs, dynamic_cast<QWidget*>(&view));
    CTextProperty& page = addPage<CTextProperty>(sheet);
    if (sheet.DoModal() != prefsmith::CPropertySetting::IDOK) {
        return std::nullopt;
    }
    const TextCharFormat& format = page.GetCharFormat();
    // The text, face and height are put into the result before the sheet is destroyed. An empty
    // text after OK still gives an entry, unlike Cancel.
    return TextEntry{.text = page.GetText(),
                     .format = {.face = format.face, .heightTwips = format.height}};
}

}  // namespace sketchkit
