/*
 * Draws the integer keypad and feeds mouse clicks and key presses into one KeypadEntry. Both
 * routes meet in OnSendCommand, which changes the entry and then redraws the display from its
 * text. OK goes through TakeNumber, which emits accepted only for a number in range; Cancel and
 * Escape emit cancelled. The buttons in m_keys stand in the order of the key table, so one index
 * serves both.
 */
#include "settings/calculators/StandardCalculator.h"

#include "language/LanguageHelper.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace prefsmith {

namespace {

constexpr int kMargin = 3;
constexpr int kSmallestKey = 2 * kMargin + 25;

// A key is square and large enough for every label: a label in a key two
// cells wide or high may use both.
int keySide(const QFontMetrics& metrics, bool withSign) {
    int side = kSmallestKey;
    const std::span<const KeypadKey> keys = prefsmith::keypadKeys(withSign);
    for (int index = 0; index < static_cast<int>(keys.size()); ++index) {
        const KeypadKey& key = keys[static_cast<std::size_t>(index)];
        const prefsmith::KeypadCell cell = prefsmith::keypadCell(index, withSign);
        const QSize label =
            metrics.size(Qt::TextSingleLine, CLanguageHelper::GetLangString(key.label));
        // The padding is 2 * 3 + 8 = 14 pixels. A label 60 wide needs a side of 74 on a
        // single-column key but only 74 / 2 = 37 on a Cancel key two columns wide; the largest
        // need sets the side for the whole pad.
        side = std::max({side, (label.width() + 2 * kMargin + 8) / cell.columnSpan,
                         (label.height() + 2 * kMargin + 8) / cell.rowSpan});
    }
    return side;
}

// The key-down code of the suite's key messages for the keys the pad answers.
std::optional<std::uint32_t> keyDownCode(int qtKey) {
    switch (qtKey) {
        case Qt::Key_Backspace:
            return kBackKey;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return kEnterKey;
        case Qt::Key_Escape:
            return kEscapeKey;
        default:
            return std::nullopt;
    }
}

}  // namespace

CStandardCalculator::CStandardCalculator(int minimum, int maximum, QWidget* parent)
    : QWidget(parent), m_entry(minimum, maximum), m_display(new QLabel(this)) {
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    grid->setSpacing(kMargin);
    // The minimum does not change after construction, so the key set chosen here still matches the
    // later lookups that ask signAllowed again.
    const bool withSign = m_entry.signAllowed();
    const int side = keySide(fontMetrics(), withSign);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_display->setAutoFillBackground(true);
    m_display->setBackgroundRole(QPalette::Base);
    m_display->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(m_display, 0, 0, 1, 4);
    const std::span<const KeypadKey> keys = prefsmith::keypadKeys(withSign);
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const KeypadKey& key = keys[index];
        const bool translated = key.kind == KeyKind::Ok || key.kind == KeyKind::Cancel;
        auto* button = new QPushButton(
            translated ? CLanguageHelper::GetLangString(key.label) : key.label, this);
        // Keeps the keyboard focus on the calculator after a click, so that typed keys still
        // arrive in keyPressEvent.
        button->setFocusPolicy(Qt::NoFocus);
        button->setMinimumSize(side, side);
        // Ignores the buttons' own size hints, which differ with their labels; the minimum size
        // set above governs instead.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // The sign is part of the number, as the digits are.
        const bool typesNumber = key.kind == KeyKind::Digit || key.kind == KeyKind::Sign;
        button->setStyleSheet(typesNumber ? u"color: rgb(0, 0, 255)"_qs
                                          : u"color: rgb(255, 0, 0)"_qs);
        const prefsmith::KeypadCell cell = prefsmith::keypadCell(static_cast<int>(index), withSign);
        // Grid row 0 holds the display, so the keys start one row lower.
        grid->addWidget(button, cell.row + 1, cell.column, cell.rowSpan, cell.columnSpan);
        // Capturing the key by reference works because it lives in the static table of keypadKeys,
        // which outlasts the button.
        connect(button, &QPushButton::clicked, this, [this, &key] { OnSendCommand(key); });
        // Sent on the press, so a host learns of the mouse before the release triggers the key's
        // command.
        connect(button, &QPushButton::pressed, this, &CStandardCalculator::touched);
        m_keys.push_back(button);
    }
    redraw();
}

void CStandardCalculator::SetValue(int value) {
    m_entry.SetValue(value);
    redraw();
}

// Command keys have the digit -1, which is also the default argument, so their kind alone finds
// them. Returns null for a key the pad lacks, such as the sign key when the minimum is 0 or more.
QPushButton* CStandardCalculator::keyButton(KeyKind kind, int digit) const {
    const std::span<const KeypadKey> keys = prefsmith::keypadKeys(m_entry.signAllowed());
    for (std::size_t index = 0; index < keys.size(); ++index) {
        if (keys[index].kind == kind && keys[index].digit == digit) {
            return m_keys[index];
        }
    }
    return nullptr;
}

void CStandardCalculator::OnSendCommand(const KeypadKey& key) {
    switch (key.kind) {
        case KeyKind::Digit:
            m_entry.PushDigit(key.digit);
            break;
        case KeyKind::Clear:
            m_entry.Clear();
            break;
        case KeyKind::Back:
            m_entry.Back();
            break;
        case KeyKind::Sign:
            m_entry.ToggleSign();
            break;
        case KeyKind::Ok:
            // The redraw below still runs after accepted has been emitted, so a host must not
            // delete the keypad directly in its handler; deferred deletion is fine.
            TakeNumber();
            break;
        case KeyKind::Cancel:
            emit cancelled();
            return;
    }
    redraw();
}

bool CStandardCalculator::TakeNumber() {
    // Setting the number to itself rebuilds the text from it, so a lone "-" shows as "0" before
    // the number is handed on.
    m_entry.SetValue(m_entry.value());
    redraw();
    if (!m_entry.inRange()) {
        return false;
    }
    emit accepted(m_entry.value());
    return true;
}

bool CStandardCalculator::OnProcessKey(std::uint32_t code, bool keyDown) {
    // Has to come before the lookup, which would find the C key for this code and clear the number
    // instead of cancelling.
    if (keyDown && code == kEscapeKey) {
        emit cancelled();
        return true;
    }
    const KeypadKey* key = prefsmith::keypadKeyFor(code, keyDown, m_entry.signAllowed());
    if (key == nullptr) {
        return false;
    }
    OnSendCommand(*key);
    return true;
}

void CStandardCalculator::keyPressEvent(QKeyEvent* event) {
    const std::optional<std::uint32_t> code = keyDownCode(event->key());
    if (code && OnProcessKey(*code, true)) {
        return;
    }
    const QString typed = event->text();
    // Keys such as the arrows give no text and fall through to the base class, as does a character
    // without a key, for example "-" on a pad without the sign key.
    if (typed.size() == 1 && OnProcessKey(typed[0].unicode(), false)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

void CStandardCalculator::redraw() {
    m_display->setText(m_entry.text());
}

}  // namespace prefsmith
