/*
 * Chooses the picture that stands in for the page's own cells and hands it to SetAttachImage. An
 * attached view comes first, then a layer drawn over the page, then the page's mask; with none of
 * these the image is cleared. Results are kept in m_composite, so the address handed over outlives
 * the call.
 */
#include "app/document/TarvexDoc.h"
#include "app/views/LayerComposite.h"
#include "app/views/PicView.h"

#include <QPainter>

namespace tarvex {
namespace {

constexpr std::uint8_t kNoMask = 0xFF;
constexpr int kMaskedPage = 1;

}  // namespace

void CPicView::UpdateAttachView() {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* page =
        document != nullptr ? document->GetCanvasInfo(GetPageIndex()) : nullptr;
    if (page == nullptr || !page->pBitmap || document->GetStitchbed() == nullptr) {
        return;
    }
    const QImage& cells = *page->pBitmap;
    // Only the low byte is the mask: 0x1FF gives 0xFF, which means unmasked.
    const auto mask = static_cast<std::uint8_t>(page->nReserved & 0xFF);
    if (GetAttachIndex() != -1) {
        const stitchbed::AttachViewFunc attach = document->GetStitchbed()->GetAttachViewFunc(
            document->GetPageType(GetPageIndex(), GetAttachIndex()));
        if (attach == nullptr) {
            // Without the machine's picture the tab shows no cells.
            SetAttachImage(nullptr, 0);
            return;
        }
        QImage composite(static_cast<int>(page->rcData.width()),
                         static_cast<int>(page->rcData.height()), QImage::Format_Indexed8);
        composite.setColorTable(cells.colorTable());
        // The attach function takes a non-const pointer; it gets a copy, so writing to it leaves
        // the page's bitmap alone.
        QImage source = cells;
        attach(&source, &composite, page->rcData);
        m_composite = std::move(composite);
        SetAttachImage(&m_composite, 0);
        return;
    }
    const stitchbed::CanvasInfoTag* layer =
        GetLayer() != -1 ? document->GetCanvasInfo(GetLayer()) : nullptr;
    if (layer != nullptr && layer->pBitmap) {
        QImage composite(cells.size(), QImage::Format_RGB32);
        QPainter painter(&composite);
        DrawLayerOver(painter, mask == kNoMask ? cells : MaskCanvas(mask, cells), *layer->pBitmap);
        // The painter must let go of the image before it is moved.
        painter.end();
        m_composite = std::move(composite);
        SetAttachImage(&m_composite, 0);
        return;
    }
    if (mask == kNoMask) {
        SetAttachImage(nullptr, 0);
        return;
    }
    m_composite = MaskCanvas(mask, cells);
    SetAttachImage(&m_composite, kMaskedPage);
}

}  // namespace tarvex
