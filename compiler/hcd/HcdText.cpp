/*
 * Converts header texts to and from code-page bytes held one per 16-bit cell. Writing encodes and
 * measures the text before it touches the field.
 */
#include "compiler/hcd/HcdText.h"

#include "platform/codepage/CodePage.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace compile {

namespace {

// In the code page a byte from 0x81 up leads a two-byte character.
constexpr unsigned char FirstLeadByte = 0x81;

// Counts the bytes to keep: with room for 4, a single-byte character and two double-byte ones keep
// 3, as the last would end at 5.
qsizetype wholeCharactersWithin(const QByteArray& bytes, std::size_t room) {
    qsizetype kept = 0;
    while (kept < bytes.size()) {
        // Without the cast, a signed char would make lead bytes negative and count them as single.
        const qsizetype step = static_cast<unsigned char>(bytes[kept]) >= FirstLeadByte ? 2 : 1;
        if (static_cast<std::size_t>(kept + step) > room) {
            break;
        }
        kept += step;
    }
    return kept;
}

}  // namespace

bool WriteHcdText(std::span<std::uint16_t> field, QStringView text) {
    if (text.isEmpty()) {
        return true;
    }
    const std::optional<QByteArray> encoded = platform::encodeAnsi(text);
    if (!encoded) {
        return false;
    }
    const qsizetype kept = wholeCharactersWithin(*encoded, field.size());
    // Clears what a longer earlier text left behind. A text that fills the field gets no closing
    // zero, so reading also stops at the field's end.
    std::fill(field.begin(), field.end(), std::uint16_t{0});
    for (qsizetype i = 0; i < kept; ++i) {
        field[static_cast<std::size_t>(i)] = static_cast<unsigned char>(encoded->at(i));
    }
    return true;
}

QString ReadHcdText(std::span<const std::uint16_t> field) {
    QByteArray bytes;
    for (const std::uint16_t cell : field) {
        const auto low = static_cast<char>(cell & 0xFF);
        if (low == 0) {
            break;
        }
        bytes.append(low);
    }
    return platform::decodeAnsi(bytes);
}

}  // namespace compile
