/*
 * Turns a list of images into a grid of buttons and turns their mouse signals into clicks on the
 * tool box that owns the page. Every fill ends in InitFromImages, which makes, connects and lays
 * out the buttons. A press moves the selection, tells the owner and, on a repeating page, starts a
 * timer that clicks again until the button is released or the pointer leaves it. The handlers
 * share the selected, previous and held indices, and each button's index equals its place in the
 * list. Size and layout both rest on ColumnsFor, so the reported height matches the rows placed.
 */
#include "app/workspace/CustomToolBoxPage.h"

#include "app/workspace/CustomToolBoxEx.h"

#include <QPixmap>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace tarvex {

namespace {

// Room around the image inside a button, for the frame of the pressed state.
constexpr int kButtonMargin = 8;

// Cuts whole images only and drops a remainder at the right: a strip 100 wide with images of 32
// gives cuts at 0, 32 and 64, and the last 4 columns are left out. An unreadable strip or a width
// of zero or less gives an empty list, which InitFromImages refuses.
QList<QIcon> cutStrip(const QString& stripPath, int imageWidth, QSize& imageSize) {
    const QPixmap strip(stripPath);
    if (strip.isNull() || imageWidth <= 0) {
        return {};
    }
    QList<QIcon> images;
    for (int x = 0; x + imageWidth <= strip.width(); x += imageWidth) {
        images.append(QIcon(strip.copy(x, 0, imageWidth, strip.height())));
    }
    imageSize = QSize(imageWidth, strip.height());
    return images;
}

}  // namespace

CCustomToolBoxPage::CCustomToolBoxPage(QWidget* parent)
    : QWidget(parent), m_repeatTimer(std::make_unique<QtRepeatTimer>()) {
    // With a fixed vertical policy a layout takes the height from sizeHint, which depends on the
    // current width. That is why each change to the rows has to call updateGeometry.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The buttons are Qt children of the page as well as members; the members go first, and each takes
// itself out of the page, so none is deleted twice.
CCustomToolBoxPage::~CCustomToolBoxPage() = default;

bool CCustomToolBoxPage::CreateFromImages(const QList<QIcon>& images, QSize imageSize,
                                          const QStringList& labels, const QList<bool>& states,
                                          ButtonFactory factory) {
    return InitFromImages(images, imageSize, -1, labels, states, factory);
}

bool CCustomToolBoxPage::CreateFromResource(const QString& stripPath, int imageWidth,
                                            const QStringList& labels, const QList<bool>& states,
                                            ButtonFactory factory) {
    QSize imageSize;
    const QList<QIcon> images = cutStrip(stripPath, imageWidth, imageSize);
    return InitFromImages(images, imageSize, -1, labels, states, factory);
}

bool CCustomToolBoxPage::ReloadFromImages(const QList<QIcon>& images, QSize imageSize, int count,
                                          const QStringList& labels, const QList<bool>& states,
                                          ButtonFactory factory) {
    // The old buttons go before the new images are checked, so they are gone even when the fill
    // returns false.
    ClearButtons();
    return InitFromImages(images, imageSize, count, labels, states, factory);
}

bool CCustomToolBoxPage::ReloadFromResource(const QString& stripPath, int imageWidth, int count,
                                            const QStringList& labels, const QList<bool>& states,
                                            ButtonFactory factory) {
    ClearButtons();
    QSize imageSize;
    const QList<QIcon> images = cutStrip(stripPath, imageWidth, imageSize);
    return InitFromImages(images, imageSize, count, labels, states, factory);
}

bool CCustomToolBoxPage::InitFromImages(const QList<QIcon>& images, QSize imageSize, int count,
                                        const QStringList& labels, const QList<bool>& states,
                                        const ButtonFactory& factory) {
    if (images.isEmpty() || imageSize.isEmpty()) {
        return false;
    }
    m_images.append(images);
    m_imageSize = imageSize;
    // A count above the number of images is cut down to it: 10 asked for with 6 images gives 6
    // buttons, while -1 gives one for each image.
    const int buttons = count < 0 ? static_cast<int>(m_images.size())
                                  : std::min(count, static_cast<int>(m_images.size()));
    for (int i = 0; i < buttons; ++i) {
        std::unique_ptr<CCustomToolBoxButton> button = MakeButton(factory);
        if (!button) {
            return false;
        }
        button->setParent(this);
        button->setIndex(i);
        button->setIcon(m_images[i]);
        button->setIconSize(m_imageSize);
        if (i < labels.size()) {
            button->setText(labels[i]);
            button->setToolTip(labels[i]);
        }
        if (i < states.size()) {
            button->SetLatching(states[i]);
        }
        button->setToolButtonStyle(m_imagesOnly ? Qt::ToolButtonIconOnly
                                                : Qt::ToolButtonTextBesideIcon);
        ConnectButton(*button);
        button->show();
        m_buttons.push_back(std::move(button));
        // Marks the first button directly, so the owner gets no OnClickTool for a selection the
        // user did not make.
        if (i == 0 && m_selectFirst) {
            m_selected = 0;
            m_buttons.front()->SetPressed(true);
        }
    }
    LayoutButtons();
    updateGeometry();
    return true;
}

std::unique_ptr<CCustomToolBoxButton> CCustomToolBoxPage::MakeButton(
    const ButtonFactory& factory) const {
    return factory ? factory() : std::make_unique<CCustomToolBoxButton>();
}

void CCustomToolBoxPage::ConnectButton(CCustomToolBoxButton& button) {
    connect(&button, &CCustomToolBoxButton::leftButtonDown, this,
            &CCustomToolBoxPage::OnLeftButtonDown);
    connect(&button, &CCustomToolBoxButton::leftButtonUp, this,
            &CCustomToolBoxPage::OnLeftButtonUp);
    connect(&button, &CCustomToolBoxButton::pointerMoved, this,
            &CCustomToolBoxPage::OnPointerMoved);
    connect(&button, &CCustomToolBoxButton::leftDoubleClick, this,
            &CCustomToolBoxPage::OnLeftDoubleClick);
    connect(&button, &CCustomToolBoxButton::contextMenuAt, this,
            &CCustomToolBoxPage::OnContextMenu);
}

// The timer stops first, so no repeated click comes for a button that is gone. Both selections
// return to -1, as their indices would otherwise point into the next set of buttons.
void CCustomToolBoxPage::ClearButtons() {
    StopRepeat();
    m_images.clear();
    m_buttons.clear();
    m_selected = -1;
    m_previousSelected = -1;
    updateGeometry();
}

CCustomToolBoxButton* CCustomToolBoxPage::GetButton(int index) const {
    if (index < 0 || index >= GetButtonCount()) {
        return nullptr;
    }
    return m_buttons[static_cast<std::size_t>(index)].get();
}

// Does not release the button selected before; the callers do that first. Releasing a button
// leaves m_selected as it is, so a button that has sprung back still counts as the selection.
void CCustomToolBoxPage::SetSelected(bool check, int index, bool notify) {
    CCustomToolBoxButton* button = GetButton(index);
    if (button == nullptr) {
        return;
    }
    if (check) {
        m_selected = index;
    }
    button->SetPressed(check);
    button->update();
    if (notify && check && m_owner != nullptr) {
        m_owner->OnClickTool(PageNumber(), m_selected);
    }
}

void CCustomToolBoxPage::UncheckButton(int index) {
    if (CCustomToolBoxButton* button = GetButton(index)) {
        button->SetPressed(false);
        button->update();
    }
}

void CCustomToolBoxPage::SetImagesOnly(bool imagesOnly) {
    m_imagesOnly = imagesOnly;
    for (const auto& button : m_buttons) {
        button->setToolButtonStyle(imagesOnly ? Qt::ToolButtonIconOnly
                                              : Qt::ToolButtonTextBesideIcon);
    }
    LayoutButtons();
    updateGeometry();
}

void CCustomToolBoxPage::SetColumnCount(int columns) {
    m_columns = std::max(columns, 0);
    LayoutButtons();
    updateGeometry();
}

// The old timer is stopped before it is replaced, so its pending tick cannot arrive later.
void CCustomToolBoxPage::SetRepeatTimer(std::unique_ptr<RepeatTimer> timer) {
    StopRepeat();
    m_repeatTimer = std::move(timer);
}

void CCustomToolBoxPage::OnLeftButtonDown(int index) {
    // Saved before the selection moves: with 2 selected, a press on 5 makes 2 the previous one,
    // releases it, and then selects and clicks 5. A second press on 5 makes 5 the previous one as
    // well.
    m_previousSelected = m_selected;
    m_held = index;
    m_pointerOnHeld = true;
    if (m_selected >= 0 && m_selected != index) {
        UncheckButton(m_selected);
    }
    SetSelected(true, index, true);
    // The first click has gone out already through SetSelected, so the timer only brings the later
    // ones. The selection is tested again because the owner may have cleared the page during that
    // click.
    if (m_repeat && m_selected >= 0) {
        m_repeatInterval = RepeatSchedule::kFirstInterval;
        m_repeatTimer->start(m_repeatInterval, [this] { OnRepeatTimer(); });
    }
}

void CCustomToolBoxPage::OnRepeatTimer() {
    // The repeat also ends when the owner has moved the selection to another button or cleared the
    // page, since the held index then no longer equals the selected one.
    const bool stillHeld = m_repeat && m_selected >= 0 && m_held == m_selected && m_pointerOnHeld;
    if (!stillHeld) {
        StopRepeat();
        return;
    }
    if (m_owner != nullptr) {
        m_owner->OnClickTool(PageNumber(), m_selected);
    }
    m_repeatInterval = RepeatSchedule::next(m_repeatInterval);
    // Each tick arms the next with a new interval. If the click above has cleared the page, the
    // next tick finds no selection and stops.
    m_repeatTimer->start(m_repeatInterval, [this] { OnRepeatTimer(); });
}

void CCustomToolBoxPage::StopRepeat() {
    if (m_repeatTimer) {
        m_repeatTimer->stop();
    }
}

// A button that does not latch springs back on the release, wherever the
// pointer is by then.
void CCustomToolBoxPage::OnLeftButtonUp(int /*index*/) {
    m_held = -1;
    StopRepeat();
    CCustomToolBoxButton* selected = GetButton(m_selected);
    if (selected != nullptr && !selected->IsLatching()) {
        UncheckButton(m_selected);
    }
}

void CCustomToolBoxPage::OnPointerMoved(int index, bool onButton) {
    // A move without a held left button is ignored, because m_held is then -1 and matches no
    // button.
    if (index != m_held) {
        return;
    }
    m_pointerOnHeld = onButton;
    if (onButton) {
        return;
    }
    // Leaving the button ends the repeat for good: coming back only sets the flag again, and a new
    // press is needed to restart the timer.
    StopRepeat();
    CCustomToolBoxButton* selected = GetButton(m_selected);
    if (selected != nullptr && !selected->IsLatching()) {
        UncheckButton(m_selected);
    }
}

// The first click of the pair has selected the button already.
void CCustomToolBoxPage::OnLeftDoubleClick(int /*index*/) {
    // Qt sends the second press of the pair as a double click in place of a press, so OnClickTool
    // is not called again for it.
    if (m_owner != nullptr) {
        m_owner->OnClickToolAlt(PageNumber(), m_selected);
    }
}

// The right-clicked button becomes the selection, so that an owner who
// refuses the tool can go back to the one pressed before.
void CCustomToolBoxPage::OnContextMenu(int index, QPoint globalPosition) {
    m_previousSelected = m_selected;
    if (m_owner == nullptr || GetButton(index) == nullptr) {
        return;
    }
    if (m_selected >= 0 && m_selected != index) {
        UncheckButton(m_selected);
    }
    // Selected without notifying: the owner hears of a right click through OnShowToolboxMenu
    // alone.
    SetSelected(true, index, false);
    m_owner->OnShowToolboxMenu(globalPosition, PageNumber(), index);
    if (!GetButton(index)->IsLatching()) {
        UncheckButton(index);
    }
}

int CCustomToolBoxPage::PageNumber() const {
    return m_owner != nullptr ? m_owner->PageNumberOf(this) : -1;
}

QSize CCustomToolBoxPage::ButtonSize() const {
    return m_imageSize + QSize(kButtonMargin, kButtonMargin);
}

int CCustomToolBoxPage::ColumnsFor(int width) const {
    if (!m_imagesOnly) {
        return 1;
    }
    if (m_columns > 0) {
        return m_columns;
    }
    // Images 24 wide make buttons of 32, so a page 100 wide gets 3 columns. A page narrower than
    // one button still gets 1, which keeps the divisions by the column count valid.
    return std::max(1, width / std::max(1, ButtonSize().width()));
}

int CCustomToolBoxPage::heightForWidth(int width) const {
    const int columns = ColumnsFor(width);
    // Rounds up, so a part-filled last row counts: 7 buttons in 3 columns give 3 rows. No buttons
    // give a height of 0.
    const int rows = (GetButtonCount() + columns - 1) / columns;
    return rows * ButtonSize().height();
}

// Four buttons a row until the page has a width of its own.
QSize CCustomToolBoxPage::sizeHint() const {
    const int fourColumns = ButtonSize().width() * 4;
    return {fourColumns, heightForWidth(width() > 0 ? width() : fourColumns)};
}

QSize CCustomToolBoxPage::minimumSizeHint() const {
    return {ButtonSize().width() * std::max(m_columns, 1), ButtonSize().height()};
}

// The rows follow the width: a narrower page grows taller.
void CCustomToolBoxPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Asks for a new height only when the rows no longer fit the present one, which spares a
    // layout pass on other resizes.
    if (heightForWidth(event->size().width()) != height()) {
        updateGeometry();
    }
    LayoutButtons();
}

void CCustomToolBoxPage::LayoutButtons() {
    const int columns = ColumnsFor(width());
    const QSize size = m_imagesOnly ? ButtonSize() : QSize(width(), ButtonSize().height());
    for (int i = 0; i < GetButtonCount(); ++i) {
        // Fills row by row: button 5 of a grid with 3 columns stands in column 2 of row 1, at (64,
        // 32) for buttons of 32. With labels there is one column, and each button takes the full
        // width.
        m_buttons[static_cast<std::size_t>(i)]->setGeometry((i % columns) * size.width(),
                                                            (i / columns) * size.height(),
                                                            size.width(), size.height());
    }
}

}  // namespace tarvex
