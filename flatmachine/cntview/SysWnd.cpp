/*
 * Builds the controls that edit one system page and carries the page between them and an undo
 * history. Changes made in the controls stay there until GetSysPage reads them back into the
 * history; whole-page edits such as paste and clear go through ApplySysPage, which adds an undo
 * step. Button clicks, typing and messages from child controls all end in NotifyParent, so the
 * parent hears of a change and can then fetch the page. Showing a page with SetSysPage does not
 * notify, which lets the parent fill the editor without hearing its own update back.
 */
#include "flatmachine/cntview/SysWnd.h"

#include "flatmachine/cntview/MachineFileHolder.h"
#include "flatmachine/controls/ActionTables.h"
#include "flatmachine/controls/ColorStatic.h"
#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "settings/pages/PropertyMachineType.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QVBoxLayout>

#include <algorithm>

namespace velmar {
namespace {

// Small enough that an editor takes less than the page's width for one
// system.
constexpr int kButtonSide = 15;
constexpr int kButtonsARow = 8;
constexpr int kPatLineWidth = 44;
// 16383, the largest number that fits below the two mode bits of a PAT line word.
constexpr int kHighestPatLine = (1 << 14) - 1;
constexpr std::array<const char16_t*, 3> kModeCaptions{u"ABS", u"+", u"-"};
// Same order as the captions above and as HalfControls::modes. ReadHalf relies on it too, taking
// index 1 as "+" and index 2 as "-", so the order must change in all these places together.
constexpr std::array<PatLineMode, 3> kPatLineModes{PatLineMode::Abs, PatLineMode::Plus,
                                                   PatLineMode::Minus};

// The button stays square for captions up to 9 pixels wide (9 + 6 = 15) and widens for longer
// ones, so that "ABS" is not cut off.
COwnerDrawBtn* SmallButton(const QString& caption, QWidget* parent) {
    auto* button = new COwnerDrawBtn(parent);
    button->setText(caption);
    QFont font = button->font();
    font.setPixelSize(9);
    button->setFont(font);
    button->setFixedSize(std::max(kButtonSide, QFontMetrics(font).horizontalAdvance(caption) + 6),
                         kButtonSide);
    return button;
}

// The grid has no parent yet; the caller must add it to a layout, which then owns it.
QGridLayout* ButtonGrid() {
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    return grid;
}

// Button i stands for bit i: with buttons 0 and 3 selected the word is 0x0009. SelectBits is the
// inverse.
std::uint16_t SelectedBits(const std::array<COwnerDrawBtn*, CSysWnd::kSelectBits>& buttons) {
    std::uint16_t word = 0;
    for (int bit = 0; bit < CSysWnd::kSelectBits; ++bit) {
        if (buttons[static_cast<std::size_t>(bit)]->IsSelected()) {
            word = static_cast<std::uint16_t>(word | (1u << bit));
        }
    }
    return word;
}

void SelectBits(const std::array<COwnerDrawBtn*, CSysWnd::kSelectBits>& buttons,
                std::uint16_t word) {
    for (int bit = 0; bit < CSysWnd::kSelectBits; ++bit) {
        buttons[static_cast<std::size_t>(bit)]->SetSelected((word >> bit & 1u) != 0);
    }
}

}  // namespace

// The controls must exist before the layout code below places them. Qt's default tab order follows
// creation, so it runs through the back half, the front half and then the carriers, whatever their
// places in the layout.
CSysWnd::CSysWnd(QWidget* parent) : QWidget(parent) {
    CreateHalf(m_back);
    CreateHalf(m_front);
    for (int n = 0; n < kCarriers; ++n) {
        COwnerDrawBtn* button = SmallButton(QString::number(n + 1), this);
        button->SetShape(COwnerDrawBtn::kRound);
        connect(button, &QPushButton::clicked, this, &CSysWnd::NotifyParent);
        m_carriers[static_cast<std::size_t>(n)] = button;
    }

    const auto lineRow = [](const HalfControls& half) {
        auto* row = new QHBoxLayout;
        row->setSpacing(1);
        row->addWidget(half.patLine);
        row->addStretch(1);
        for (COwnerDrawBtn* mode : half.modes) {
            row->addWidget(mode);
        }
        return row;
    };
    const auto wordGrid = [](const std::array<COwnerDrawBtn*, kSelectBits>& buttons) {
        QGridLayout* grid = ButtonGrid();
        for (int bit = 0; bit < kSelectBits; ++bit) {
            // Bits 0 to 7 fill the upper row from the left and 8 to 15 the lower one: bit 10 lands
            // in row 1, column 2.
            grid->addWidget(buttons[static_cast<std::size_t>(bit)], bit / kButtonsARow,
                            bit % kButtonsARow);
        }
        return grid;
    };
    // As on the machine: the back bed's half above the carriers, the front
    // bed's below them.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // The two halves mirror each other around the carriers: the action code and select word 0 lie
    // next to them, select word 1 and the PAT line farthest away.
    layout->addLayout(lineRow(m_back));
    layout->addLayout(wordGrid(m_back.words[1]));
    layout->addWidget(m_back.partner);
    layout->addLayout(wordGrid(m_back.words[0]));
    layout->addWidget(m_back.action);
    QGridLayout* carriers = ButtonGrid();
    for (int n = 0; n < kCarriers; ++n) {
        carriers->addWidget(m_carriers[static_cast<std::size_t>(n)], 0, n);
    }
    layout->addLayout(carriers);
    layout->addWidget(m_front.action);
    layout->addLayout(wordGrid(m_front.words[0]));
    layout->addWidget(m_front.partner);
    layout->addLayout(wordGrid(m_front.words[1]));
    layout->addLayout(lineRow(m_front));
    layout->addStretch(1);
}

CSysWnd::~CSysWnd() = default;

void CSysWnd::CreateHalf(HalfControls& half) {
    half.patLine = new QLineEdit(this);
    half.patLine->setValidator(new QIntValidator(0, kHighestPatLine, half.patLine));
    half.patLine->setText(u"0"_qs);
    half.patLine->setFixedWidth(kPatLineWidth);
    // textEdited is emitted for the user's typing but not for setText, so showing a page does not
    // report a change.
    connect(half.patLine, &QLineEdit::textEdited, this, &CSysWnd::NotifyParent);
    for (int mode = 0; mode < static_cast<int>(kPatLineModes.size()); ++mode) {
        COwnerDrawBtn* button =
            SmallButton(Translated(kModeCaptions[static_cast<std::size_t>(mode)]), this);
        // `half` is captured by reference, which holds because it is a member of this editor and
        // the connection ends with the editor. `mode` has to be copied, as the loop variable is
        // gone by the time of the click.
        connect(button, &QPushButton::clicked, this,
                [this, &half, mode] { OnModeClicked(half, mode); });
        half.modes[static_cast<std::size_t>(mode)] = button;
    }
    for (auto& word : half.words) {
        for (int bit = 0; bit < kSelectBits; ++bit) {
            // Captions are the bit numbers in hexadecimal, 0 to F, so that each fits a small
            // button.
            COwnerDrawBtn* button = SmallButton(QString::number(bit, 16).toUpper(), this);
            connect(button, &QPushButton::clicked, this, &CSysWnd::NotifyParent);
            word[static_cast<std::size_t>(bit)] = button;
        }
    }
    half.action = new CColorStatic(kCombinedActions, this);
    half.partner = new CColorStatic(kCombinedActions, this);
    // A page holds one action code per half. ShowHalf and ReadHalf go through `action` alone, so
    // `partner` depends on this link.
    half.action->SetLinkedCombo(half.partner, 1);
}

// Makes the three buttons exclusive: a click on the selected mode leaves it selected, so a half
// cannot end up without one. The parent is told last, when the buttons already show the new mode.
void CSysWnd::OnModeClicked(HalfControls& half, int mode) {
    for (int other = 0; other < static_cast<int>(half.modes.size()); ++other) {
        half.modes[static_cast<std::size_t>(other)]->SetSelected(other == mode);
    }
    NotifyParent();
}

void CSysWnd::SetSysPage(const cntfile::tagPellokSysPage& page, bool clearUndo) {
    m_history.Show(page, clearUndo);
    ShowControls();
    // From now on CreateContextMenu returns a menu; before that there is no page to copy or clear.
    m_bShown = true;
}

// Sets the controls from the history's current page, so the history has to be updated first.
void CSysWnd::ShowControls() {
    const cntfile::tagPellokSysPage& page = m_history.Current();
    ShowHalf(m_front, page.frontPatLine, page.frontActionCode, page.frontSelectWord0,
             page.frontSelectWord1);
    ShowHalf(m_back, page.backPatLine, page.backActionCode, page.backSelectWord0,
             page.backSelectWord1);
    for (int n = 0; n < kCarriers; ++n) {
        // Bit n belongs to carrier n + 1: a high byte of 0x05 selects carriers 1 and 3.
        m_carriers[static_cast<std::size_t>(n)]->SetSelected((page.GetHighByte() >> n & 1u) != 0);
    }
    update();
}

void CSysWnd::ShowHalf(HalfControls& half, std::uint16_t patLine, std::uint8_t action,
                       std::uint16_t word0, std::uint16_t word1) {
    const ShownPatLine shown = ShowPatLine(patLine);
    half.patLine->setText(QString::number(shown.number));
    for (std::size_t mode = 0; mode < kPatLineModes.size(); ++mode) {
        // The shown mode is one of the three, so exactly one button ends up selected.
        half.modes[mode]->SetSelected(kPatLineModes[mode] == shown.mode);
    }
    half.action->SetAction(action);
    SelectBits(half.words[0], word0);
    SelectBits(half.words[1], word1);
}

// The inverse of ShowHalf. With neither "+" nor "-" selected the mode is ABS, whatever the ABS
// button shows.
void CSysWnd::ReadHalf(const HalfControls& half, std::uint16_t& patLine, std::uint8_t& action,
                       std::uint16_t& word0, std::uint16_t& word1) {
    PatLineMode mode = PatLineMode::Abs;
    if (half.modes[1]->IsSelected()) {
        mode = PatLineMode::Plus;
    } else if (half.modes[2]->IsSelected()) {
        mode = PatLineMode::Minus;
    }
    patLine = PatLineValue(mode, static_cast<std::uint16_t>(half.patLine->text().toUInt()));
    action = half.action->GetAction();
    word0 = SelectedBits(half.words[0]);
    word1 = SelectedBits(half.words[1]);
}

void CSysWnd::GetSysPage(cntfile::tagPellokSysPage& out) {
    // Starting from the current page keeps whatever the controls do not show.
    cntfile::tagPellokSysPage page = m_history.Current();
    ReadHalf(m_front, page.frontPatLine, page.frontActionCode, page.frontSelectWord0,
             page.frontSelectWord1);
    ReadHalf(m_back, page.backPatLine, page.backActionCode, page.backSelectWord0,
             page.backSelectWord1);
    std::uint8_t mask = 0;
    for (int n = 0; n < kCarriers; ++n) {
        if (m_carriers[static_cast<std::size_t>(n)]->IsSelected()) {
            mask = static_cast<std::uint8_t>(mask | (1u << n));
        }
    }
    // The word is rebuilt from the mask, not patched: carriers 1 and 3 give 0x0580, and no carrier
    // gives 0x0080 instead of 0.
    page.carrierWord = CarrierWordOf(mask);
    // The history takes over what was read without an undo step, so a later ApplySysPage pushes
    // the page as the user last saw it.
    m_history.Take(page);
    out = page;
}

void CSysWnd::ApplySysPage(const cntfile::tagPellokSysPage& page, bool push) {
    if (push) {
        cntfile::tagPellokSysPage shown;
        // Called for its effect on the history, not for `shown`: it brings in changes made in the
        // controls since the last read. Without it, Apply would push an older page and undoing
        // would lose those changes.
        GetSysPage(shown);
        m_history.Apply(page);
    } else {
        // Undo drops the newest entry and makes it current; Take then sets the page that was
        // passed in. With an empty list Undo does nothing and the page is still shown, without an
        // undo step.
        m_history.Undo();
        m_history.Take(page);
    }
    ShowControls();
    m_bShown = true;
    NotifyParent();
}

void CSysWnd::NotifyParent() {
    // An editor without a parent has nobody to tell, so its changes stay local.
    if (QWidget* parent = parentWidget()) {
        platform::sendWindowMessage(parent, WM_CONTROL_CHANGED, 0, 0, this);
    }
}

bool CSysWnd::HasMarkedAction() const {
    return m_front.action->IsMarkedAction() || m_back.action->IsMarkedAction();
}

// A swap or fix needs at least two systems and a parent that can carry it out. An editor placed in
// some other widget, or without a parent, fails the cast and gets both commands disabled.
bool CSysWnd::SwapAndFixAllowed() const {
    return prefsmith::CPropertyMachineType::GetSystemNumber() >= 2 &&
           dynamic_cast<const MachineFileHolder*>(parentWidget()) != nullptr;
}

std::unique_ptr<QMenu> CSysWnd::CreateContextMenu() {
    if (!m_bShown) {
        return nullptr;
    }
    auto menu = std::make_unique<QMenu>(this);
    // `add` captures by reference, which is fine because it is used only within this function. The
    // handlers outlive the call and therefore capture nothing but `this`.
    const auto add = [&](const char16_t* caption, bool enabled, auto handler) {
        QAction* action = menu->addAction(Translated(caption));
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    // Only the type is checked here. The length is checked when pasting, so Paste can be enabled
    // and still leave the page as it is.
    const bool canPaste = clipboard != nullptr && clipboard->hasFormat(SysPageMimeType());
    const bool request = SwapAndFixAllowed();
    // Enabled states are fixed when the menu is built, so a new menu is needed after each change.
    // UndoPage returns a copy, which ApplySysPage needs, since it removes the entry from the list
    // while still using the page.
    add(u"Undo", m_history.CanUndo(), [this] {
        if (const std::optional<cntfile::tagPellokSysPage> page = m_history.UndoPage()) {
            ApplySysPage(*page, false);
        }
    });
    menu->addSeparator();
    add(u"Copy", true, [this] { OnCopy(); });
    // The copy must come first, because clearing resets the controls it reads from. The empty page
    // is pushed as an edit, so Undo brings the cut page back.
    add(u"Cut", true, [this] {
        OnCopy();
        ApplySysPage({}, true);
    });
    add(u"Paste", canPaste, [this] { OnPaste(); });
    add(u"Clear", true, [this] { ApplySysPage({}, true); });
    menu->addSeparator();
    // The editor does not swap anything itself; it asks its parent. The parent is not null here,
    // since the command is enabled only when SwapAndFixAllowed found one.
    add(u"Swap", request,
        [this] { platform::sendWindowMessage(parentWidget(), WM_SWAP_SYSTEMS, 0, 0, this); });
    add(u"Fixed", request,
        [this] { platform::sendWindowMessage(parentWidget(), WM_FIX_SYSTEMS, 0, 0, this); });
    return menu;
}

void CSysWnd::OnCopy() {
    cntfile::tagPellokSysPage page;
    GetSysPage(page);
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(SysPageMimeData(page).release());
}

void CSysWnd::OnPaste() {
    if (const std::optional<cntfile::tagPellokSysPage> page =
            SysPageFromMime(QGuiApplication::clipboard()->mimeData())) {
        ApplySysPage(*page, true);
    }
}

void CSysWnd::contextMenuEvent(QContextMenuEvent* event) {
    if (std::unique_ptr<QMenu> menu = CreateContextMenu()) {
        menu->exec(event->globalPos());
    }
}

// Passes a change message from a child control on as this editor's own, so that the parent deals
// with one sender per system. Any other event goes to the base class.
void CSysWnd::customEvent(QEvent* event) {
    const platform::WindowMessage* message = platform::WindowMessage::from(event);
    if (message != nullptr && message->number() == WM_CONTROL_CHANGED) {
        NotifyParent();
        return;
    }
    QWidget::customEvent(event);
}

QLineEdit& CSysWnd::PatLineEdit(bool front) const {
    return *(front ? m_front : m_back).patLine;
}

COwnerDrawBtn& CSysWnd::ModeButton(bool front, int mode) const {
    return *(front ? m_front : m_back).modes.at(static_cast<std::size_t>(mode));
}

COwnerDrawBtn& CSysWnd::SelectButton(bool front, int word, int bit) const {
    return *(front ? m_front : m_back)
                .words.at(static_cast<std::size_t>(word))
                .at(static_cast<std::size_t>(bit));
}

// Carriers count from 1. Carrier 0 becomes a huge index after the cast, so at() throws instead of
// returning a wrong button, as it does for 9.
COwnerDrawBtn& CSysWnd::CarrierButton(int carrier) const {
    return *m_carriers.at(static_cast<std::size_t>(carrier - 1));
}

}  // namespace velmar
