/*
 * Lays the colour bar out as a row of equal cells and keeps the buttons in step with m_paging,
 * which holds the page and the chosen position. A choice changes m_paging first; NotifyOwner then
 * redraws the page and tells the tool box, which comes back through ClickButton for the colour
 * number. SetBarData must run before the buttons are made, because it fixes how many there are,
 * and InstallSlots after, because it styles and places them. A width that holds another number of
 * colours rebuilds the buttons.
 */
#include "app/workspace/ColorToolBoxPage.h"

#include "app/workspace/ArrowSpinner.h"
#include "app/workspace/ColorToolBoxButton.h"
#include "app/workspace/CustomToolBoxEx.h"
#include "machinebase/StitchbedType.h"
#include "platform/messages/WindowMessage.h"
#include "settings/groups/MainSettings.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QResizeEvent>

namespace tarvex {
namespace {

// Room round an icon in its cell.
constexpr int kCellMargin = 12;
// The row's distance from the page's top edge.
constexpr int kTop = 3;
// The size of a machine's action colour bar.
constexpr QSize kActionColorBarSize{200, 78};

}  // namespace

CColorToolBoxPage::CColorToolBoxPage(QWidget* parent)
    : CCustomToolBoxPage(parent),
      m_cellSize(GetMainIconSize(GetMainParameters(MainIconMode), true) + kCellMargin),
      m_colorAlign(GetMainParameters(MainColorAlign) != 0),
      m_leftPageSpinner(new ArrowSpinner(Qt::Horizontal, this)),
      m_rightPageSpinner(new ArrowSpinner(Qt::Horizontal, this)),
      m_stepSpinner(new ArrowSpinner(Qt::Vertical, this)) {
    SetSelectFirstButton(false);
    // The width is ignored as a wish because sizeHint grows with the colours per page, which
    // themselves follow from the width the page is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    connect(m_leftPageSpinner, &ArrowSpinner::stepped, this, &CColorToolBoxPage::TurnPage);
    connect(m_rightPageSpinner, &ArrowSpinner::stepped, this, &CColorToolBoxPage::TurnPage);
    connect(m_stepSpinner, &ArrowSpinner::stepped, this, &CColorToolBoxPage::StepColor);
}

CColorToolBoxPage::~CColorToolBoxPage() = default;

// Slots before the first colour. With m_colorAlign that is the left page spinner alone; otherwise
// the current-colour button, the step spinner and the left page spinner, in this order.
int CColorToolBoxPage::Lead() const {
    return m_colorAlign ? 1 : 3;
}

// Slots after the last colour, the mirror of Lead: together they are 4 in both layouts, so 10
// colours make 14 slots.
int CColorToolBoxPage::Tail() const {
    return m_colorAlign ? 3 : 1;
}

std::unique_ptr<CCustomToolBoxButton> CColorToolBoxPage::MakeColorButton() {
    return std::make_unique<CColorToolBoxButton>();
}

bool CColorToolBoxPage::Fits(const ColorBarImages& bar) {
    return !bar.icons.empty() && !bar.ids.empty() && !bar.iconSize.isEmpty();
}

// The bar is stored before m_paging is set, since `bar` is moved from and the ids are then read
// out of m_bar.
CColorToolBoxPage::SlotButtons CColorToolBoxPage::SetBarData(ColorBarImages bar, int width) {
    m_bar = std::move(bar);
    m_paging.SetBar(m_bar.ids, ColorBarPaging::ColoursPerPage(width, m_cellSize,
                                                              static_cast<int>(m_bar.ids.size()),
                                                              GetMainParameters(MainColorNumber)));
    return Slots();
}

bool CColorToolBoxPage::ReloadBar(ColorBarImages bar) {
    if (!Fits(bar)) {
        return false;
    }
    const SlotButtons buttons = SetBarData(std::move(bar), width());
    if (!ReloadFromImages(buttons.images, m_bar.iconSize, -1, buttons.labels, buttons.states,
                          MakeColorButton)) {
        return false;
    }
    InstallSlots();
    return true;
}

// Two lookups: position to colour id, then id to icon. An id beyond the icon list gives an empty
// icon instead of reading past its end.
QIcon CColorToolBoxPage::IconOf(int position) const {
    const std::size_t id = m_paging.IdAt(position);
    return id < m_bar.icons.size() ? QIcon(QPixmap::fromImage(m_bar.icons[id])) : QIcon();
}

// Slots without a colour still get an empty image, an empty label and a false state, so that the
// three lists stay equally long and a list index is also the button number.
CColorToolBoxPage::SlotButtons CColorToolBoxPage::Slots() const {
    SlotButtons buttons;
    const int colours = m_paging.GetColoursPerPage();
    for (int slot = 0; slot < Lead() + colours + Tail(); ++slot) {
        const bool colour = IsColourButton(slot);
        const int position = colour ? m_paging.PositionAt(slot - Lead()) : 0;
        buttons.images.append(colour ? IconOf(position) : QIcon());
        buttons.labels.append(colour ? m_bar.labels.value(position) : QString());
        buttons.states.append(colour);
    }
    return buttons;
}

// With m_colorAlign the button follows the right page spinner: for 10 colours it is 1 + 10 + 1 =
// 12, between the spinner in slot 11 and the step spinner in slot 13.
int CColorToolBoxPage::CurrentColourButton() const {
    return m_colorAlign ? Lead() + m_paging.GetColoursPerPage() + 1 : 0;
}

bool CColorToolBoxPage::IsColourButton(int button) const {
    return button >= Lead() && button < Lead() + m_paging.GetColoursPerPage();
}

CColorToolBoxButton* CColorToolBoxPage::Button(int button) const {
    return static_cast<CColorToolBoxButton*>(GetButton(button));
}

int CColorToolBoxPage::NumberLineHeight() const {
    return fontMetrics().height() + 2;
}

QRect CColorToolBoxPage::SlotRect(int slot) const {
    return {slot * m_cellSize, kTop, m_cellSize, m_cellSize + NumberLineHeight()};
}

void CColorToolBoxPage::InstallSlots() {
    const int current = CurrentColourButton();
    const QPoint currentOffset = m_colorAlign ? QPoint((m_cellSize - 2) / 2, 0) : QPoint(1, 0);
    for (int slot = 0; slot < GetButtonCount(); ++slot) {
        CColorToolBoxButton* button = Button(slot);
        button->setGeometry(SlotRect(slot));
        if (IsColourButton(slot)) {
            button->SetStyle(CColorToolBoxButton::kColourStyle);
        } else if (slot == current) {
            button->SetStyle(CColorToolBoxButton::kCurrentColourStyle);
            button->SetOffset(currentOffset);
        } else {
            button->SetStyle(CColorToolBoxButton::kPlaceholderStyle);
            button->hide();
        }
    }
    ShowPage();
    LayoutControls();
    updateGeometry();
}

// Places the spinners in the slots whose placeholder buttons InstallSlots hides. With a cell of 44
// and 10 colours, the aligned step spinner starts at 13 * 44 + 21 = 593. Raising keeps a spinner
// above sibling buttons created later by a rebuild.
void CColorToolBoxPage::LayoutControls() {
    const int cell = m_cellSize;
    const int colours = m_paging.GetColoursPerPage();
    const int half = (cell - 2) / 2;
    const auto place = [&](QWidget* spinner, int x, int width) {
        spinner->setGeometry(x, kTop, width, cell);
        spinner->raise();
        spinner->show();
    };
    if (m_colorAlign) {
        place(m_leftPageSpinner, 2, cell - 2);
        place(m_rightPageSpinner, (colours + 1) * cell, cell - 2);
        place(m_stepSpinner, (colours + 3) * cell + half, half);
    } else {
        place(m_stepSpinner, cell + 4, half);
        place(m_leftPageSpinner, 2 * cell + 2, cell - 2);
        place(m_rightPageSpinner, (colours + 3) * cell, cell - 2);
    }
    if (m_actionColorBar) {
        m_actionColorBar->move((colours - 1) * cell, kTop);
        m_actionColorBar->resize(kActionColorBarSize.width(), height() - kTop);
    }
}

// Copies the state of m_paging to the buttons and tells nobody. The current-colour button shows
// the chosen position even while another page is displayed.
void CColorToolBoxPage::ShowPage() {
    for (int slot = 0; slot < m_paging.GetColoursPerPage(); ++slot) {
        CColorToolBoxButton* button = Button(Lead() + slot);
        if (button == nullptr) {
            return;
        }
        const int position = m_paging.PositionAt(slot);
        button->setIcon(IconOf(position));
        button->setToolTip(m_bar.labels.value(position));
        button->SetColor(m_paging.IdAt(position));
    }
    if (CColorToolBoxButton* button = Button(CurrentColourButton())) {
        button->setIcon(IconOf(m_paging.GetSelectedPosition()));
        button->SetColor(m_paging.GetCurrentColor());
    }
    // The old check belongs to a slot, not to a colour, so it has to go before the slot of the
    // chosen colour is checked. The base class is called directly with notify off, which keeps a
    // redraw from counting as a choice.
    if (GetSelected() >= 0) {
        UncheckButton(GetSelected());
    }
    if (const int checked = CheckedButton(); checked >= 0) {
        CCustomToolBoxPage::SetSelected(true, checked, false);
    }
}

int CColorToolBoxPage::CheckedButton() const {
    const std::optional<int> slot = m_paging.SelectedSlot();
    return slot ? Lead() + *slot : -1;
}

// The owner is told by button number, so a chosen colour that is not on the current page is not
// reported. The tool box's OnClickTool calls ClickButton with the same button, which selects the
// same slot once more.
void CColorToolBoxPage::NotifyOwner() {
    ShowPage();
    CCustomToolBoxEx* owner = GetOwner();
    if (owner != nullptr && CheckedButton() >= 0) {
        owner->OnClickTool(owner->PageNumberOf(this), CheckedButton());
    }
}

void CColorToolBoxPage::SelectPosition(int position) {
    if (m_paging.SelectPosition(position)) {
        NotifyOwner();
    }
}

bool CColorToolBoxPage::SelectColor(int id) {
    if (!m_paging.SelectColor(id)) {
        return false;
    }
    NotifyOwner();
    return true;
}

void CColorToolBoxPage::TypeDigit(int digit, std::uint32_t time) {
    if (m_paging.TypeDigit(digit, time)) {
        NotifyOwner();
    }
}

void CColorToolBoxPage::StepColor(int step) {
    if (m_paging.StepColor(step)) {
        NotifyOwner();
    }
}

void CColorToolBoxPage::TurnPage(int delta) {
    if (GetColorCount() == 0) {
        return;
    }
    m_paging.TurnPage(delta);
    NotifyOwner();
}

// A button that is not a colour leaves the choice alone, and the colour already current is
// answered.
int CColorToolBoxPage::ClickButton(int button) {
    if (IsColourButton(button)) {
        m_paging.SelectSlot(button - Lead());
        ShowPage();
    }
    const int colour = GetCurrentColor();
    if (m_actionColorBar) {
        // The event is queued, so the action bar handles it after this click has returned. Qt owns
        // and deletes a posted event, hence the plain new.
        QCoreApplication::postEvent(
            m_actionColorBar,
            new platform::WindowMessage(WM_COLORBAR_CURRENT_COLOR,
                                        static_cast<std::uintptr_t>(colour), 0, this));
    }
    return colour;
}

// The base class only moves the check mark; the owner is told here instead, and not when a button
// is unchecked.
void CColorToolBoxPage::SetSelected(bool check, int index, bool notify) {
    if (!IsColourButton(index)) {
        return;
    }
    CCustomToolBoxPage::SetSelected(check, index, false);
    CCustomToolBoxEx* owner = GetOwner();
    if (notify && check && owner != nullptr) {
        owner->OnClickTool(owner->PageNumberOf(this), index);
    }
}

// The previous bar is hidden, not deleted, because the machine type owns it. The rectangle is
// passed as edges, not as a size: a cell of 44 and 10 colours give 396, 3, 596, 81.
void CColorToolBoxPage::CreateActionColorBar(const QString& viewType,
                                             stitchbed::CStitchbedType& machine) {
    if (m_actionColorBar) {
        m_actionColorBar->hide();
    }
    const int left = (m_paging.GetColoursPerPage() - 1) * m_cellSize;
    m_actionColorBar = machine.GetActionColorBar(
        viewType, this,
        {left, kTop, left + kActionColorBarSize.width(), kTop + kActionColorBarSize.height()});
}

QSize CColorToolBoxPage::sizeHint() const {
    const int buttons = Lead() + m_paging.GetColoursPerPage() + Tail();
    return {buttons * m_cellSize, minimumSizeHint().height()};
}

QSize CColorToolBoxPage::minimumSizeHint() const {
    return {m_cellSize, 2 * kTop + m_cellSize + NumberLineHeight()};
}

// Buttons are rebuilt only when the number of colours changes, but the controls are laid out on
// every resize because the action bar takes its height from the page.
void CColorToolBoxPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (GetButtonCount() == 0) {
        return;
    }
    const int colours = ColorBarPaging::ColoursPerPage(
        event->size().width(), m_cellSize, GetColorCount(), GetMainParameters(MainColorNumber));
    if (colours != m_paging.GetColoursPerPage()) {
        RebuildButtons(colours);
    }
    LayoutControls();
}

// The new count must be in m_paging before Slots reads it, or the button lists would have the old
// length.
void CColorToolBoxPage::RebuildButtons(int coloursPerPage) {
    m_paging.SetColoursPerPage(coloursPerPage);
    const SlotButtons buttons = Slots();
    ReloadFromImages(buttons.images, m_bar.iconSize, -1, buttons.labels, buttons.states,
                     MakeColorButton);
    InstallSlots();
}

void CColorToolBoxPage::customEvent(QEvent* event) {
    platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message == nullptr) {
        CCustomToolBoxPage::customEvent(event);
        return;
    }
    if (message->number() == WM_COLORBAR_SELECT) {
        // The parameter is a position in the bar, unlike WM_COLORBAR_CURRENT_COLOR, which carries
        // a colour id. It is compared unsigned before the cast, so a negative number sent as
        // unsigned is too large and is dropped.
        if (message->wParam() < static_cast<std::uintptr_t>(GetColorCount())) {
            SelectPosition(static_cast<int>(message->wParam()));
        }
    } else if (message->number() == WM_COLORBAR_REFRESH_VIEW) {
        emit refreshViewRequested();
    }
    message->setResult(0);
}

}  // namespace tarvex
