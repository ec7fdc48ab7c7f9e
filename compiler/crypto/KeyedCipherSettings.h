#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QStringView>

#include <cstdint>
#include <optional>

// KeyedCipher: the keyed cipher's feedback constant, which every writer and
// reader of HCD files must share. Key 0 ("Feedback") holds it as 16 hexadecimal
// digits, two per byte, high digit first, in either case.

namespace compile {

VEK_EXPORT extern const prefsmith::SettingsGroup keyedCipherGroup;

// The 64-bit value of a text of exactly 16 hexadecimal digits; nothing for any
// other text.
VEK_EXPORT std::optional<std::uint64_t> parseFeedbackConstant(QStringView text);

// The configured constant; the shipped value when the setting does not parse,
// so that a damaged setting never yields files no other system can read.
VEK_EXPORT std::uint64_t feedbackConstant();

}  // namespace compile
