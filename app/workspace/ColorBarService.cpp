/*
 * Fills the palette with the colour bar of a document's machine and then selects a colour in it.
 * UpdateColorBar either finds the right bar already in place or runs Fill, which picks one through
 * ChooseColorBar, loads its icons and hands everything to the palette. The palette's machine kind
 * and m_filledViewType together record the last fill, and FillsAlready compares against both.
 */
#include "app/workspace/ColorBarService.h"

#include "app/document/TarvexDoc.h"
#include "app/workspace/ColorBarChoice.h"
#include "app/workspace/ColorPaletteHost.h"
#include "app/workspace/ColorWorkSpace.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/StitchbedType.h"

namespace tarvex {
namespace {

// Machine kinds that keep their bar while the user moves between documents.
constexpr int kKeptBarMachine = 4;

}  // namespace

ColorBarService::ColorBarService(CColorWorkSpace& palette, ColorPaletteHost& host)
    : m_palette(palette), m_host(host) {}

bool ColorBarService::FillsAlready(int machineKind, const QString& viewType) const {
    // Other machine kinds never match here, so their bar is filled again on each update.
    return (machineKind == kFlatMachine || machineKind == kKeptBarMachine) &&
           m_palette.GetMachineKind() == machineKind && m_filledViewType == viewType &&
           m_palette.GetColorCount() > 0;
}

bool ColorBarService::UpdateColorBar(const QString& viewType, CTarvexDoc* document, bool force) {
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (machine == nullptr) {
        return false;
    }
    if (!force && FillsAlready(machine->GetMachineType(), viewType)) {
        // The palette's present colour is the fallback, so a document without a usable colour of
        // its own leaves the selection as it was.
        ShowDocumentColour(*document, m_palette.GetSelectedColor());
        return true;
    }
    const std::optional<int> selection = Fill(viewType, *document);
    // Runs even when Fill found no bar; only the colour selection after it depends on the fill.
    m_palette.CreateActionColorBar(viewType, *machine);
    if (!selection) {
        return false;
    }
    ShowDocumentColour(*document, *selection);
    return true;
}

std::optional<int> ColorBarService::Fill(const QString& viewType, CTarvexDoc& document) {
    stitchbed::CStitchbedType& machine = *document.GetStitchbed();
    const stitchbed::ColorBarList* bars = machine.GetColorBarList();
    const stitchbed::ColorItemMap* items = document.GetColorItemDefMap(viewType);
    if (bars == nullptr || items == nullptr) {
        return std::nullopt;
    }
    std::optional<ColorBarChoice> choice = ChooseColorBar(*bars, viewType, *items);
    if (!choice) {
        return std::nullopt;
    }
    const int iconSize = choice->bar->nIconSize;
    if (!m_palette.SetColorBar({.icons = LoadTipIcons(document, viewType, *choice->bar),
                                .iconSize = QSize(iconSize, iconSize),
                                .ids = std::move(choice->ids),
                                .labels = std::move(choice->labels)},
                               -1)) {
        return std::nullopt;
    }
    // Recorded only once the palette has accepted the bar, so that FillsAlready does not take a
    // refused one for filled.
    m_palette.SetMachineKind(machine.GetMachineType());
    m_filledViewType = viewType;
    m_host.ChangePenBrush();
    // The ids and labels were moved out above, but bar still points into the machine's list and
    // can be read.
    return choice->bar->nSelection;
}

const std::vector<QImage>& ColorBarService::LoadTipIcons(CTarvexDoc& document,
                                                         const QString& viewType,
                                                         const stitchbed::ColorBarInfoTag& bar) {
    const stitchbed::ColorItemMap* items = document.GetColorItemDefMap(viewType);
    if (items == nullptr) {
        // Static because the function returns a reference, which must not refer to a local.
        static const std::vector<QImage> kNone;
        return kNone;
    }
    // The plug-ins bring no strip bitmaps: the icons mark nothing.
    m_tipIcons.Load(bar, *items, QImage(), document.GetStitchbed());
    return m_tipIcons.GetTipIconImages();
}

void ColorBarService::ShowDocumentColour(CTarvexDoc& document, int fallback) {
    const sketchkit::DrawObjPropTag& properties = document.GetDrawObjProp();
    // A colour equal to the default of DrawObjPropTag counts as not chosen. The fallback also
    // applies when the palette refuses the document's colour index.
    const bool chosen = properties.colour != sketchkit::DrawObjPropTag{}.colour;
    if (!chosen || !m_palette.SelectColor(properties.colourIndex)) {
        m_palette.SelectColor(fallback);
    }
}

void ColorBarService::ClearColorBar() {
    m_palette.ClearColorBar();
    m_palette.SetMachineKind(0);
    // Forgetting the view type makes the next UpdateColorBar for a named view type fill the
    // palette again.
    m_filledViewType.clear();
}

}  // namespace tarvex
