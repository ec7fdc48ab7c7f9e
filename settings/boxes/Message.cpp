/*
 * Turns message calls with style flags into a platform::MessageBox and hands it to the presenter.
 * The public functions meet in `show`, which translates the texts, splits the flags into a button
 * set and an icon, and returns the presenter's answer; the two questions reduce that answer to a
 * bool. SetWindowCaption uses the same translation for widgets.
 */
#include "settings/boxes/Message.h"

#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <array>
#include <utility>

namespace prefsmith {

namespace {

// The low four bits hold the button set and the next four the icon: MB_YESNO | MB_ICONQUESTION is
// 0x24, which splits into 0x04 and 0x20.
constexpr std::uint32_t kButtonBits = 0x0F;
constexpr std::uint32_t kIconBits = 0xF0;

constexpr std::array<std::pair<std::uint32_t, platform::BoxButtons>, 5> kButtons{{
    {MB_OK, platform::BoxButtons::Ok},
    {MB_OKCANCEL, platform::BoxButtons::OkCancel},
    {MB_YESNOCANCEL, platform::BoxButtons::YesNoCancel},
    {MB_YESNO, platform::BoxButtons::YesNo},
    {MB_RETRYCANCEL, platform::BoxButtons::RetryCancel},
}};

constexpr std::array<std::pair<std::uint32_t, platform::BoxIcon>, 4> kIcons{{
    {MB_ICONERROR, platform::BoxIcon::Error},
    {MB_ICONQUESTION, platform::BoxIcon::Question},
    {MB_ICONWARNING, platform::BoxIcon::Warning},
    {MB_ICONINFORMATION, platform::BoxIcon::Information},
}};

// Compares the whole masked value and not single bits, because the sets overlap: MB_RETRYCANCEL
// (0x05) contains the bits of MB_YESNO (0x04). A value not in the table, such as the button set
// 0x02, gives the fallback.
template <typename Value, std::size_t size>
Value lookUp(const std::array<std::pair<std::uint32_t, Value>, size>& table, std::uint32_t flags,
             Value fallback) {
    for (const auto& [flag, value] : table) {
        if (flag == flags) {
            return value;
        }
    }
    return fallback;
}

platform::BoxAnswer show(const QString& text, const QString& caption, std::uint32_t type,
                         QWidget* owner) {
    platform::MessageBox box;
    box.text = CLanguageHelper::GetLangString(text);
    box.caption = CLanguageHelper::GetLangString(caption.isEmpty() ? u"Hint"_qs : caption);
    box.buttons = lookUp(kButtons, type & kButtonBits, platform::BoxButtons::Ok);
    box.icon = lookUp(kIcons, type & kIconBits, platform::BoxIcon::None);
    box.owner = owner;
    return platform::presentMessage(box);
}

}  // namespace

void Message(const QString& text, const QString& caption, std::uint32_t type) {
    show(text, caption, type, nullptr);
}

bool MessageOkCancel(const QString& text, QWidget* owner) {
    return show(text, {}, MB_OKCANCEL | MB_ICONINFORMATION, owner) == platform::BoxAnswer::Ok;
}

bool MessageYesNo(const QString& text, QWidget* owner) {
    // No, or whatever else the presenter answers, counts as a refusal.
    return show(text, {}, MB_YESNO | MB_ICONQUESTION, owner) == platform::BoxAnswer::Yes;
}

// The widget's current text is the key of the lookup, so it should still be the base text when
// this runs. `window` must not be null, as the last branch uses it without a test.
void SetWindowCaption(QWidget* window) {
    if (auto* button = qobject_cast<QAbstractButton*>(window)) {
        button->setText(CLanguageHelper::GetLangString(button->text()));
    } else if (auto* label = qobject_cast<QLabel*>(window)) {
        label->setText(CLanguageHelper::GetLangString(label->text()));
    } else if (auto* group = qobject_cast<QGroupBox*>(window)) {
        group->setTitle(CLanguageHelper::GetLangString(group->title()));
    } else {
        window->setWindowTitle(CLanguageHelper::GetLangString(window->windowTitle()));
    }
}

}  // namespace prefsmith
