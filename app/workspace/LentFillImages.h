#pragma once

#include "app/workspace/FillImages.h"

#include <QPointer>

namespace sketchkit {
class CDrawDoc;
}

namespace tarvex {

// The fill images, lent to the drawing properties of one document at a
// time. That document lets go of them before they change or go, so no
// document keeps pointing at images that are gone.
class LentFillImages {
public:
    LentFillImages() = default;
    ~LentFillImages();
    LentFillImages(const LentFillImages&) = delete;
    LentFillImages& operator=(const LentFillImages&) = delete;

    // The images to build anew; no document holds them any more.
    FillImages& TakeBack();
    // Points `document`'s drawing properties at the images.
    void LendTo(sketchkit::CDrawDoc& document);

private:
    FillImages m_images;
    QPointer<sketchkit::CDrawDoc> m_borrower;
};

}  // namespace tarvex
