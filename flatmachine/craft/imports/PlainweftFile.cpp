#include "flatmachine/craft/imports/PlainweftFile.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace velmar {
namespace {

constexpr char kFirstListed = ' ';
constexpr char kLastListed = '~';

// The substitution table is ours: the format leaves its values to each
// program, and a file scrambled with any other table reads as no document.
// Byte kFirstListed + i stands for kCharacters[i].
constexpr std::string_view kCharacters =
    "QE6$]+bwd4(,YPf'vZg\\Cnzh"
    "WH@%{2?LG<^rqi|5!RxX};)B"
    "-.81t0D_jpVkc`ay[:SUeo> "
    "I9#s7*~uMT&/lF=\"JON3AKm";

constexpr std::size_t kListed = kLastListed - kFirstListed + 1;

// Each printable character stands for exactly one byte, so that a text
// written through the table reads back as it was.
constexpr bool IsPermutation(std::string_view table) {
    if (table.size() != kListed) {
        return false;
    }
    for (char c = kFirstListed; c <= kLastListed; ++c) {
        if (std::count(table.begin(), table.end(), c) != 1) {
            return false;
        }
    }
    return true;
}
static_assert(IsPermutation(kCharacters));

constexpr std::array<char, kListed> InverseTable() {
    std::array<char, kListed> bytes{};
    for (std::size_t i = 0; i < kListed; ++i) {
        bytes[static_cast<std::size_t>(kCharacters[i] - kFirstListed)] =
            static_cast<char>(kFirstListed + static_cast<char>(i));
    }
    return bytes;
}
constexpr std::array<char, kListed> kBytes = InverseTable();

constexpr bool IsListed(char16_t code) {
    return code >= kFirstListed && code <= kLastListed;
}

}  // namespace

QString DescramblePlainweft(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(), [](char byte) {
        const auto code = static_cast<unsigned char>(byte);
        return IsListed(code) ? QChar(kCharacters[code - kFirstListed]) : QChar(code);
    });
    return text;
}

std::optional<QByteArray> ScramblePlainweft(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t code = text[i].unicode();
        if (code > 0xFF) {
            return std::nullopt;
        }
        bytes[i] = IsListed(code) ? kBytes[code - kFirstListed] : static_cast<char>(code);
    }
    return bytes;
}

}  // namespace velmar
