#pragma once

#include "app/workspace/ColorBarPaging.h"
#include "app/workspace/CustomToolBoxPage.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

class ArrowSpinner;
class CColorToolBoxButton;

// A colour bar as the palette shows it.
struct ColorBarImages {
    std::vector<QImage> icons;      // by colour index
    QSize iconSize;                 // of one icon
    std::vector<std::uint8_t> ids;  // the colours by position
    QStringList labels;             // their names by position
};

// The page of the colour palette: one row of cells, the colour buttons of the
// current page between the page spinners, and the current-colour button with
// the step spinner at the left end or, with the main setting ColorAlign, at
// the right end. The row holds as many colours as its width allows (at most
// the main setting ColorNumber when set). Every choice, by click, digit, step
// or page, tells the owning tool box through OnClickTool with the button of
// the chosen colour.
class CColorToolBoxPage : public CCustomToolBoxPage {
    Q_OBJECT

public:
    // The message numbers between the page and a machine's action colour bar.
    static constexpr int WM_COLORBAR_SELECT = 3026;
    static constexpr int WM_COLORBAR_REFRESH_VIEW = 3027;
    static constexpr int WM_COLORBAR_CURRENT_COLOR = 3028;

    // The buttons that a tool box makes for a page.
    struct SlotButtons {
        QList<QIcon> images;
        QStringList labels;
        QList<bool> states;
    };

    explicit CColorToolBoxPage(QWidget* parent = nullptr);
    ~CColorToolBoxPage() override;

    // A new page: keeps `bar` for a row `width` wide and answers the buttons
    // to make (CCustomToolBoxEx::AddToolsPageFromImages); InstallSlots then
    // places them. False without colours or images.
    static bool Fits(const ColorBarImages& bar);
    SlotButtons SetBarData(ColorBarImages bar, int width);
    void InstallSlots();
    // A new bar on a page that exists; false when it cannot be shown.
    bool ReloadBar(ColorBarImages bar);

    const ColorBarPaging& Paging() const { return m_paging; }
    int GetColorCount() const { return m_paging.GetColorCount(); }
    // The colour id of the chosen position.
    int GetCurrentColor() const { return m_paging.GetCurrentColor(); }
    int Lead() const;
    int Tail() const;
    int CellSize() const { return m_cellSize; }
    // The colour button of the chosen position; -1 when the page does not
    // show it.
    int CheckedButton() const;
    int CurrentColourButton() const;

    // Choices that tell the owner. Each chooses nothing out of the bar.
    void SelectPosition(int position);
    // False when the bar lacks colour `id`.
    bool SelectColor(int id);
    void TypeDigit(int digit, std::uint32_t time);
    void StepColor(int step);
    void TurnPage(int delta);
    // The owner's side of a click on colour button `button`: that colour
    // becomes the current one, which is answered.
    int ClickButton(int button);

    // The tool box's click selects only colour buttons.
    void SetSelected(bool check, int index, bool notify) override;

    // Asks the machine type for its action colour bar for `viewType` beside
    // the colours, in place of the one before.
    void CreateActionColorBar(const QString& viewType, stitchbed::CStitchbedType& machine);

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The buttons the page is made of.
    static std::unique_ptr<CCustomToolBoxButton> MakeColorButton();

signals:
    // The action colour bar asks for the active pattern view to be redrawn.
    void refreshViewRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    bool IsColourButton(int button) const;
    CColorToolBoxButton* Button(int button) const;
    SlotButtons Slots() const;
    QIcon IconOf(int position) const;
    int NumberLineHeight() const;
    QRect SlotRect(int slot) const;
    // The colours of the current page, the current-colour button and the
    // checked button.
    void ShowPage();
    void LayoutControls();
    void RebuildButtons(int coloursPerPage);
    void NotifyOwner();

    ColorBarPaging m_paging;
    ColorBarImages m_bar;
    int m_cellSize;
    bool m_colorAlign;
    ArrowSpinner* m_leftPageSpinner;
    ArrowSpinner* m_rightPageSpinner;
    ArrowSpinner* m_stepSpinner;
    // Made and owned by the machine type.
    QPointer<QWidget> m_actionColorBar;
};

}  // namespace tarvex
