#pragma once

#include "compiler/errors/MessageFormat.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

// The compiler library says everything to the user by number: compile errors,
// warnings, the caption of its boxes, progress texts and report lines are the
// compile messages 1 to 85, and from 1000 on the failures that this table
// lacks a text for; the failures of the foreign-format converters are
// negative converter codes. Every text is an English base text translated at
// the moment it is used.

namespace compile {

inline constexpr std::uint32_t kHintCaption = 64;

// The translated text of a compile message; a code without a message gives the
// empty text. False when the text has no translation (the base text is given).
VEK_EXPORT bool GetCompileMessage(std::uint32_t code, QString& text);

// The translated text of a compile message with its placeholders filled.
VEK_EXPORT QString FormatCompileMessage(std::uint32_t code,
                                        std::initializer_list<MessageArgument> values = {});

// Shows the formatted message in a box captioned "hint" with OK and the
// information icon.
VEK_EXPORT void ShowCompileMessage(std::uint32_t code,
                                   std::initializer_list<MessageArgument> values = {});

// The translated line that tells what to set to mend the failure of a
// compile message; empty for a message without one.
VEK_EXPORT QString GetCompileAdvice(std::uint32_t code);

// Shows an already formatted compile text the way every compile box looks.
VEK_EXPORT void ShowCompileHint(const QString& text);

// The translated text of a converter failure code; a code without a text of
// its own gives "other err.". False when the text has no translation.
VEK_EXPORT bool GetConverterMessage(int code, QString& text);

// Shows a converter failure as its text with the code behind it, "load data
// err.[-15]", in a box with the default caption and the information icon.
VEK_EXPORT void ShowConverterMessage(int code);

}  // namespace compile
