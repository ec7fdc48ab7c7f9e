#pragma once

#include "app/workspace/ColorToolBoxPage.h"
#include "app/workspace/CustomToolBoxEx.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

class ColorPaletteHost;

// The "Color and Pen" pane: a tool box with the one page of the colour
// palette. Choosing a colour makes it the drawing colour of the active
// pattern view (and of its selected objects) and the machine type's current
// colour. Colour numbers are the colour ids of the bar.
class CColorWorkSpace : public CCustomToolBoxEx {
    Q_OBJECT

public:
    // Milliseconds of a monotonic clock.
    using Clock = std::function<std::uint32_t()>;
    // Asks for a colour number from 0 to `last`, starting at `value`; none
    // when cancelled.
    using ColourEntry = std::function<std::optional<int>(int last, int value)>;

    explicit CColorWorkSpace(ColorPaletteHost& host, QWidget* parent = nullptr);
    ~CColorWorkSpace() override;

    // Without a page the getters answer 0 and the rest do nothing.
    int GetColorCount() const;
    int GetSelectedColor() const;
    // Chooses colour `colour`, remembering the one before for RestoreColor;
    // false when the palette lacks it.
    bool SelectColor(int colour);
    void RestoreColor();
    // A digit key typed now.
    void TypeColorDigit(int digit);
    void StepColor(int step);
    // Shows `bar`; on a page that exists the colour `selection` is then chosen
    // (none when negative). False when the bar cannot be shown.
    bool SetColorBar(ColorBarImages bar, int selection);
    // Empties the pane; the next SetColorBar makes the page again.
    void ClearColorBar();
    void CreateActionColorBar(const QString& viewType, stitchbed::CStitchbedType& machine);
    // Redraws the active pattern view with its attached canvas composed again.
    void RefreshActiveView();

    // The machine kind the page was last filled for; 0 for none.
    int GetMachineKind() const { return m_machineKind; }
    void SetMachineKind(int kind) { m_machineKind = kind; }

    CColorToolBoxPage* ColorPage() const;
    void SetClock(Clock clock) { m_clock = std::move(clock); }
    void SetColourEntry(ColourEntry entry) { m_colourEntry = std::move(entry); }

    void OnClickTool(int page, int index) override;
    // A double click: the machine's palette command (kind 1) or the entry of
    // a colour number on the calculator (kind 2).
    void OnClickToolAlt(int page, int index) override;

private:
    // `colour` becomes the drawing colour of the active view.
    void ApplyColour(int colour);

    ColorPaletteHost& m_host;
    int m_machineKind = 0;
    // The colour given to the view last, and the one before it.
    int m_appliedColour = 0;
    int m_rememberedColour = 0;
    Clock m_clock;
    ColourEntry m_colourEntry;
};

}  // namespace tarvex
