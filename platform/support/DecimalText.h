#pragma once

#include <QStringView>

#include <algorithm>
#include <cstdint>
#include <limits>

// Reading a number out of user text as the C library's decimal conversion
// does. Header only, so that the compile program uses it without linking a
// library of ours.
namespace platform {

// A number as readLeadingDecimal reads it, and whether the text is that
// number alone: digits after the blanks and sign, and nothing after them.
struct LeadingDecimal {
    int value = 0;
    bool whole = false;
};

inline LeadingDecimal scanLeadingDecimal(QStringView text) {
    const auto isSpace = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    qsizetype at = 0;
    while (at < text.size() && isSpace(text[at].unicode())) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-')) {
        negative = text[at] == u'-';
        ++at;
    }
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<int>::max()} + 1;
    const qsizetype digits = at;
    std::int64_t magnitude = 0;
    for (; at < text.size() && text[at] >= u'0' && text[at] <= u'9'; ++at) {
        magnitude = std::min(kLimit, magnitude * 10 + (text[at].unicode() - u'0'));
    }
    const bool whole = at > digits && at == text.size();
    if (negative) {
        return {static_cast<int>(-magnitude), whole};
    }
    return {static_cast<int>(std::min(magnitude, kLimit - 1)), whole};
}

// Leading blanks, a sign, then the digits up to the first other character;
// 0 without digits. A value beyond an int stops at its limits.
inline int readLeadingDecimal(QStringView text) {
    return scanLeadingDecimal(text).value;
}

}  // namespace platform
