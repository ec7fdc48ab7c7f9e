/*
 * Carries a colour choice from the palette page to the pen and brush, the active document, its
 * selected objects and the machine type. Clicks, typed digits, steps and SelectColor all arrive in
 * OnClickTool, which asks the page for the colour and applies it. The page exists only after
 * SetColorBar has made it, so the other methods look it up and do nothing without one.
 */
#include "app/workspace/ColorWorkSpace.h"

#include "app/document/TarvexDoc.h"
#include "app/views/PicView.h"
#include "app/workspace/ColorPaletteHost.h"
#include "drawing/view/ObjectCommands.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/MachineRecords.h"
#include "machinebase/StitchbedType.h"
#include "settings/calculators/CalculatorDlg.h"

#include <chrono>

namespace tarvex {
namespace {

// The machine kinds whose double click means something.
constexpr int kCustomToolBarMachine = 1;

std::uint32_t steadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The count wraps; digits compare differences only.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

std::optional<int> askOnCalculator(int last, int value) {
    if (!prefsmith::DoCalculator(QStringLiteral("Select Color"), 0, last, &value, false)) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CColorWorkSpace::CColorWorkSpace(ColorPaletteHost& host, QWidget* parent)
    : CCustomToolBoxEx(parent),
      m_host(host),
      m_clock(steadyMilliseconds),
      m_colourEntry(askOnCalculator) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

CColorWorkSpace::~CColorWorkSpace() = default;

// Looked up on each call instead of being kept as a member, so no pointer outlives a page that
// ClearColorBar removed.
CColorToolBoxPage* CColorWorkSpace::ColorPage() const {
    return GetPageCount() > 0 ? qobject_cast<CColorToolBoxPage*>(GetPage(0)) : nullptr;
}

int CColorWorkSpace::GetColorCount() const {
    const CColorToolBoxPage* page = ColorPage();
    return page != nullptr ? page->GetColorCount() : 0;
}

int CColorWorkSpace::GetSelectedColor() const {
    const CColorToolBoxPage* page = ColorPage();
    return page != nullptr ? page->GetCurrentColor() : 0;
}

bool CColorWorkSpace::SelectColor(int colour) {
    CColorToolBoxPage* page = ColorPage();
    return page != nullptr && page->SelectColor(colour);
}

// Works as a swap, since the choice passes through OnClickTool like any other: with 5 applied and
// 3 remembered, the first call applies 3 and remembers 5, and the next returns to 5.
void CColorWorkSpace::RestoreColor() {
    SelectColor(m_rememberedColour);
}

void CColorWorkSpace::TypeColorDigit(int digit) {
    if (CColorToolBoxPage* page = ColorPage()) {
        page->TypeDigit(digit, m_clock());
    }
}

void CColorWorkSpace::StepColor(int step) {
    if (CColorToolBoxPage* page = ColorPage()) {
        page->StepColor(step);
    }
}

// An existing page is refilled in place. A new one is set up in a fixed order: SetBarData gives
// the button lists, the tool box makes the buttons from them, and InstallSlots places them.
bool CColorWorkSpace::SetColorBar(ColorBarImages bar, int selection) {
    if (!CColorToolBoxPage::Fits(bar)) {
        return false;
    }
    if (CColorToolBoxPage* page = ColorPage()) {
        SetPageCaption(0, QString());
        if (!page->ReloadBar(std::move(bar))) {
            return false;
        }
        if (selection >= 0) {
            SelectColor(selection);
        }
        return true;
    }
    auto made = std::make_unique<CColorToolBoxPage>();
    CColorToolBoxPage* page = made.get();
    // Copied now because `bar` is moved into the page before the tool box needs the size. The
    // viewport gives the width, as the page is not yet laid out.
    const QSize iconSize = bar.iconSize;
    const CColorToolBoxPage::SlotButtons buttons =
        made->SetBarData(std::move(bar), viewport()->width());
    connect(page, &CColorToolBoxPage::refreshViewRequested, this,
            &CColorWorkSpace::RefreshActiveView);
    if (!AddToolsPageFromImages(QString(), buttons.images, iconSize, buttons.labels, buttons.states,
                                std::move(made), CColorToolBoxPage::MakeColorButton)) {
        return false;
    }
    page->InstallSlots();
    return true;
}

// The applied and remembered colours stay, so RestoreColor can still choose the earlier colour on
// the next page if its bar has it.
void CColorWorkSpace::ClearColorBar() {
    while (GetPageCount() > 0) {
        RemovePage(0);
    }
}

void CColorWorkSpace::CreateActionColorBar(const QString& viewType,
                                           stitchbed::CStitchbedType& machine) {
    if (CColorToolBoxPage* page = ColorPage()) {
        page->CreateActionColorBar(viewType, machine);
    }
}

void CColorWorkSpace::RefreshActiveView() {
    if (CPicView* view = m_host.GetActivePicView()) {
        view->Refresh();
    }
}

void CColorWorkSpace::OnClickTool(int page, int index) {
    CColorToolBoxPage* colours = ColorPage();
    if (page != 0 || colours == nullptr) {
        return;
    }
    // Read before ApplyColour overwrites it: with 3 applied, a click on 7 leaves 7 applied and 3
    // remembered.
    const int previous = m_appliedColour;
    ApplyColour(colours->ClickButton(index));
    m_rememberedColour = previous;
}

// The colour is recorded and the pen and brush updated even without a view. The document,
// selection and machine change only if there is a view with a document and the colour has an item.
void CColorWorkSpace::ApplyColour(int colour) {
    m_appliedColour = colour;
    m_host.ChangePenBrush();
    CPicView* view = m_host.GetActivePicView();
    const stitchbed::ColorItemDefineTag* item =
        view != nullptr ? m_host.LookupActiveColorItem(static_cast<std::uint8_t>(colour)) : nullptr;
    CTarvexDoc* document = view != nullptr ? view->GetTarvexDoc() : nullptr;
    if (item == nullptr || document == nullptr) {
        return;
    }
    // The whole property set is read, changed in two fields and written back, so the other drawing
    // properties keep their values.
    sketchkit::DrawObjPropTag properties = document->GetDrawObjProp();
    properties.colourIndex = static_cast<std::uint8_t>(colour);
    properties.colour = item->clrValue;
    document->SetDrawObjProp(properties);
    sketchkit::OnSelectObjectColor(*view, item->clrValue);
    if (stitchbed::CStitchbedType* machine = document->GetStitchbed()) {
        machine->SetCurrentColor(item->byIndex);
    }
}

void CColorWorkSpace::OnClickToolAlt(int page, int index) {
    CColorToolBoxPage* colours = ColorPage();
    CPicView* view = m_host.GetActivePicView();
    CTarvexDoc* document = view != nullptr ? view->GetTarvexDoc() : nullptr;
    stitchbed::CStitchbedType* machine = document != nullptr ? document->GetStitchbed() : nullptr;
    if (page != 0 || colours == nullptr || machine == nullptr) {
        return;
    }
    // Kind 1 hands the clicked colour to the machine's command without ApplyColour, so the applied
    // and remembered colours do not move. The flat kind sends the entered number through
    // SelectColor and so through OnClickTool; a number up to the largest that the bar lacks
    // changes nothing. Other kinds ignore the double click.
    switch (machine->GetMachineType()) {
        case kCustomToolBarMachine: {
            const int colour = colours->ClickButton(index);
            m_host.ChangePenBrush();
            machine->ExecCustomToolBar(0, static_cast<std::uint32_t>(colour), QString(),
                                       &m_host.MainWindow(), m_host.MachineToolBar());
            break;
        }
        case kFlatMachine:
            if (const std::optional<int> colour = m_colourEntry(colours->Paging().GetLargestColor(),
                                                                colours->GetCurrentColor())) {
                colours->SelectColor(*colour);
            }
            break;
        default:
            break;
    }
}

}  // namespace tarvex
