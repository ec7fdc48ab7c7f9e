#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

namespace handykit {

// Conversions between our texts and 8-bit texts. "ANSI" is code page 936
// (GBK): bytes without a character there become U+FFFD, and a text with a
// character that has no GBK form gives no bytes at all (empty optional), so
// nothing is lost silently. The local 8-bit encoding is Qt's, which on Linux
// is UTF-8 whatever the C locale: every character has a form there, and only a
// lone surrogate (a broken UTF-16 text) becomes U+FFFD. Every returned byte
// array ends with a terminator, as QByteArray always does.

// 8-bit text to our text: code page 936 when `ansi`, else UTF-8.
VEK_EXPORT QString ConvertToUnicode(QByteArrayView text, bool ansi);
// Our text to 8-bit text: code page 936 when `ansi`, else UTF-8.
VEK_EXPORT std::optional<QByteArray> ConvertToGBK(QStringView text, bool ansi);

// Code page 936 text to our text.
VEK_EXPORT QString CharToCString(QByteArrayView text);
// Our text to code page 936.
VEK_EXPORT std::optional<QByteArray> CString2char(QStringView text);

// A copy of the text's UTF-16 units with a terminator.
VEK_EXPORT std::unique_ptr<char16_t[]> CString2TCHAR(QStringView text);

// Our text in the local 8-bit encoding.
VEK_EXPORT QByteArray THCAR2char(QStringView text);
VEK_EXPORT QByteArray GetAnsiString(QStringView text);

}  // namespace handykit
