/*
 * Hands each conversion to the platform's code page functions or to Qt's UTF-8 and local 8-bit
 * ones; only the terminated UTF-16 copy is made here.
 */
#include "utility/text/TextConvert.h"

#include "platform/codepage/CodePage.h"

#include <algorithm>

namespace handykit {

QString ConvertToUnicode(QByteArrayView text, bool ansi) {
    return ansi ? platform::decodeAnsi(text) : QString::fromUtf8(text);
}

// The UTF-8 branch always gives a value; an empty optional can come only from encodeAnsi.
std::optional<QByteArray> ConvertToGBK(QStringView text, bool ansi) {
    return ansi ? platform::encodeAnsi(text) : text.toUtf8();
}

QString CharToCString(QByteArrayView text) {
    return platform::decodeAnsi(text);
}

std::optional<QByteArray> CString2char(QStringView text) {
    return platform::encodeAnsi(text);
}

std::unique_ptr<char16_t[]> CString2TCHAR(QStringView text) {
    const auto size = static_cast<std::size_t>(text.size());
    // make_unique zeroes the array, so the extra unit is already the terminator.
    auto copy = std::make_unique<char16_t[]>(size + 1);
    std::copy_n(text.utf16(), size, copy.get());
    return copy;
}

QByteArray THCAR2char(QStringView text) {
    return text.toLocal8Bit();
}

QByteArray GetAnsiString(QStringView text) {
    return text.toLocal8Bit();
}

}  // namespace handykit
