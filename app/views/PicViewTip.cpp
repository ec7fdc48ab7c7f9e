/*
 * Finds the words, icon and colour that belong to a colour code and shows them in the cell tool
 * tip. ShowCellTip first sees to the icons, then composes the text with the name that the machine
 * type's colour bars allow. The icons stay in m_tipIcons and are rebuilt when the colour bar's
 * bitmap ID differs from m_nTipResourceId. For a canvas with colour items the frame loads them;
 * for others they are built from the colour item definitions, which also give GetRGB_Color its
 * answer.
 */
#include "app/document/FrameServices.h"
#include "app/document/TarvexDoc.h"
#include "app/views/CellToolTip.h"
#include "app/views/PicView.h"
#include "app/workspace/ColorBarChoice.h"
#include "app/workspace/TipIcons.h"
#include "settings/groups/MainSettings.h"

#include <QPixmap>

namespace tarvex {
namespace {

// Codes outside a byte are turned away before the cast, which would otherwise wrap 256 to 0 and
// find the wrong item. The item stays the map's own.
const stitchbed::ColorItemDefineTag* FindColorItem(const stitchbed::ColorItemMap* items, int code) {
    if (items == nullptr || code < 0 || code > 0xFF) {
        return nullptr;
    }
    const auto found = items->find(static_cast<std::uint8_t>(code));
    return found != items->end() ? found->second.get() : nullptr;
}

// The count is clamped to the array, since first() must not be asked for more than the span holds;
// a negative count lists nothing.
bool ListsCode(const stitchbed::ColorBarInfoTag& bar, int code) {
    const auto listed = std::span(bar.byColors)
                            .first(static_cast<std::size_t>(
                                std::clamp(bar.nCount, 0, static_cast<int>(bar.byColors.size()))));
    return std::find(listed.begin(), listed.end(), code) != listed.end();
}

std::vector<QPixmap> Pixmaps(const std::vector<QImage>& images) {
    std::vector<QPixmap> pixmaps;
    pixmaps.reserve(images.size());
    for (const QImage& image : images) {
        pixmaps.push_back(QPixmap::fromImage(image));
    }
    return pixmaps;
}

}  // namespace

void CPicView::ShowCellTip(const QString& text, int code, QPoint cell, QSize range) {
    // Has to run before Show(), as it hands the tool tip the images that the icon number refers
    // to. Without a colour bar ID the number is -1.
    const bool icons = LoadTipIconList();
    m_toolTip->Show({.words = ComposeCellTip(text, range, CellDensity::FromSettings(), code,
                                             GetColorItemName(code)),
                     .icon = icons ? code : -1,
                     .cell = cell,
                     .range = range});
}

void CPicView::HideCellTip() {
    m_toolTip->Pop();
}

// Empty when the canvas has no colour items, or when no bar that serves this view type lists a
// code with a definition.
QString CPicView::GetColorItemName(int code) {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(GetPageIndex()) : nullptr;
    const stitchbed::ColorBarList* bars = machine != nullptr ? machine->GetColorBarList() : nullptr;
    if (code < 0 || canvas == nullptr || !canvas->bColorItems || bars == nullptr) {
        return {};
    }
    // The cells hold colour codes, not bar positions: a bar names a code it
    // lists.
    for (const auto& bar : *bars) {
        if (bar == nullptr || !ServesViewType(*bar, m_strViewType) || !ListsCode(*bar, code)) {
            continue;
        }
        // The definition is taken by the canvas's view type, not by the bar: the bar decides only
        // whether the code is named, not what the name is.
        const stitchbed::ColorItemDefineTag* item =
            FindColorItem(document->GetColorItemDefMap(canvas->strViewType), code);
        if (item != nullptr) {
            return item->strName;
        }
    }
    return {};
}

// The first bar whose view type equals this view's exactly, where GetColorItemName asks
// ServesViewType instead. The record belongs to the machine's list.
const stitchbed::ColorBarInfoTag* CPicView::FindColorBar() {
    CTarvexDoc* document = GetTarvexDoc();
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr || machine->GetCanvasList() == nullptr ||
        machine->GetColorBarList() == nullptr) {
        return nullptr;
    }
    for (const auto& bar : *machine->GetColorBarList()) {
        if (bar != nullptr && bar->strViewType == m_strViewType) {
            return bar.get();
        }
    }
    return nullptr;
}

int CPicView::GetColorBarBitmapId() {
    const stitchbed::ColorBarInfoTag* bar = FindColorBar();
    return bar != nullptr ? static_cast<int>(bar->nBitmapId) : -1;
}

// True means only that the colour bar has an ID; the list of icons may still be empty. While the
// ID stays the same the tool tip keeps the images it was given.
bool CPicView::LoadTipIconList() {
    const int id = GetColorBarBitmapId();
    if (id < 0) {
        return false;
    }
    if (id != m_nTipResourceId) {
        m_nTipResourceId = id;
        RebuildTipIcons(GetMainIconSize(GetMainParameters(MainIconMode), true));
        m_toolTip->SetImages(id, Pixmaps(m_tipIcons));
    }
    return true;
}

void CPicView::RebuildTipIcons(int size) {
    // Cleared first, so that an early return here or in the two loaders leaves no icons of the
    // former bar behind.
    m_tipIcons.clear();
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::CanvasInfoTag* canvas =
        document != nullptr ? document->GetCanvasInfo(GetPageIndex()) : nullptr;
    if (canvas == nullptr) {
        return;
    }
    if (canvas->bColorItems) {
        LoadBarIcons();
    } else {
        BuildNumberIcons(size);
    }
}

void CPicView::LoadBarIcons() {
    CTarvexDoc* document = GetTarvexDoc();
    FrameServices* frame = document != nullptr ? document->GetFrame() : nullptr;
    const stitchbed::ColorBarInfoTag* bar = FindColorBar();
    if (frame != nullptr && bar != nullptr) {
        m_tipIcons = frame->LoadTipIcons(*document, m_strViewType, *bar);
    }
}

void CPicView::BuildNumberIcons(int size) {
    CTarvexDoc* document = GetTarvexDoc();
    const stitchbed::ColorItemMap* items =
        document != nullptr ? document->GetColorItemDefMap(m_strViewType) : nullptr;
    if (items == nullptr) {
        return;
    }
    TipIconStyle style = TipIconStyle::FromSettings();
    // The caller's size replaces the one from the settings; the rest of the style stays.
    style.iconSize = size;
    m_tipIcons = BuildTipIcons(*items, QImage(), style);
}

// Black stands for a code without a definition as well as for a view without document, machine or
// canvases. QColor::fromRgb() ignores the alpha bits, so the colour is opaque.
QColor CPicView::GetRGB_Color(std::uint8_t index) {
    CTarvexDoc* document = GetTarvexDoc();
    const bool hasCanvases = document != nullptr && document->GetStitchbed() != nullptr &&
                             document->GetStitchbed()->GetCanvasList() != nullptr;
    const stitchbed::ColorItemDefineTag* item =
        hasCanvases ? FindColorItem(document->GetColorItemDefMap(m_strViewType), index) : nullptr;
    return item != nullptr ? QColor::fromRgb(item->clrValue) : QColor(Qt::black);
}

}  // namespace tarvex
