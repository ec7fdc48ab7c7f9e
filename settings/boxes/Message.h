#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

class QWidget;

namespace prefsmith {

// The suite's one way to show a message and to translate a window's text.
// Texts are always passed as English base texts and translated at the moment
// they are shown, so a change of interface language needs no change in the
// callers.

// Message-box style flags: one button set ...
inline constexpr std::uint32_t MB_OK = 0x00;
inline constexpr std::uint32_t MB_OKCANCEL = 0x01;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x03;
inline constexpr std::uint32_t MB_YESNO = 0x04;
inline constexpr std::uint32_t MB_RETRYCANCEL = 0x05;
// ... combined with one icon.
inline constexpr std::uint32_t MB_ICONERROR = 0x10;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x20;
inline constexpr std::uint32_t MB_ICONWARNING = 0x30;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x40;

// Shows `text` in a modal box and returns when the user has closed it. An
// empty caption is "Hint". Unknown button sets show OK alone.
VEK_EXPORT void Message(const QString& text, const QString& caption = {},
                        std::uint32_t type = MB_OK | MB_ICONINFORMATION);

// Asks `text` with OK and Cancel under the caption "Hint"; true only for OK.
// The box belongs to `owner`, or to the active window when there is none.
VEK_EXPORT bool MessageOkCancel(const QString& text, QWidget* owner = nullptr);

// Asks `text` with Yes and No under the caption "Hint"; true only for Yes.
VEK_EXPORT bool MessageYesNo(const QString& text, QWidget* owner = nullptr);

// Replaces the text of a live window by its translation: the title of a
// window or group box, the text of a button or label.
VEK_EXPORT void SetWindowCaption(QWidget* window);

}  // namespace prefsmith
