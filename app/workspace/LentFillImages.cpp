/*
 * Lends one set of fill images to one document at a time, clearing the borrower's pointers before
 * a rebuild, a new loan or destruction.
 */
#include "app/workspace/LentFillImages.h"

#include "drawing/document/DrawDoc.h"

namespace tarvex {

LentFillImages::~LentFillImages() {
    TakeBack();
}

FillImages& LentFillImages::TakeBack() {
    // The QPointer turns null when the document is destroyed, so there is nothing to clear then.
    if (sketchkit::CDrawDoc* borrower = m_borrower.data()) {
        sketchkit::DrawObjPropTag properties = borrower->GetDrawObjProp();
        properties.firstImage = nullptr;
        properties.secondImage = nullptr;
        borrower->SetDrawObjProp(properties);
        m_borrower.clear();
    }
    return m_images;
}

void LentFillImages::LendTo(sketchkit::CDrawDoc& document) {
    TakeBack();
    sketchkit::DrawObjPropTag properties = document.GetDrawObjProp();
    m_images.ApplyTo(properties);
    document.SetDrawObjProp(properties);
    m_borrower = &document;
}

}  // namespace tarvex
