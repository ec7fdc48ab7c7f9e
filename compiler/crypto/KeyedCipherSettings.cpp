/*
 * Keeps the feedback constant as text in a settings group and turns it into a number on each
 * request. Text that fails to parse gives way to the built-in default, which runs through the same
 * parser.
 */
#include "compiler/crypto/KeyedCipherSettings.h"

#include "settings/store/SettingsStore.h"

#include <QString>

namespace compile {
namespace {

constexpr int kFeedback = 0;
constexpr int kFeedbackDigits = 16;

constexpr prefsmith::KeyName kNames[] = {{kFeedback, u"Feedback"}};
// Must stay 16 hexadecimal digits: feedbackConstant() dereferences its parsed value without a
// check.
constexpr prefsmith::TextDefault kTexts[] = {{kFeedback, u"3096304793069047"}};

std::optional<std::uint64_t> hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return std::nullopt;
}

}  // namespace

// The header's extern declaration gives this constexpr object external linkage.
constexpr prefsmith::SettingsGroup keyedCipherGroup{
    u"KeyedCipher", u"KeyedCipher", kNames, {}, kTexts};

std::optional<std::uint64_t> parseFeedbackConstant(QStringView text) {
    if (text.size() != kFeedbackDigits) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const QChar c : text) {
        const std::optional<std::uint64_t> digit = hexDigit(c.unicode());
        if (!digit) {
            return std::nullopt;
        }
        // Sixteen digits of 4 bits fill the value exactly. Leading digits a5 give 10, then 10 * 16
        // + 5 = 165.
        value = value << 4 | *digit;
    }
    return value;
}

std::uint64_t feedbackConstant() {
    const std::optional<std::uint64_t> configured =
        parseFeedbackConstant(prefsmith::readString(keyedCipherGroup, kFeedback));
    if (configured) {
        return *configured;
    }
    return *parseFeedbackConstant(prefsmith::textDefault(keyedCipherGroup, kFeedback));
}

}  // namespace compile
