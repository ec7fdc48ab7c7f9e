#pragma once

#include <QChar>

#include <array>
#include <optional>

// The thirteen jacquard symbols of a Stoll program and their codes: a knit
// row selects needles by the bit of each symbol's code, the PAT image holds
// the code of each needle's symbol.
namespace compile::stoll {

// The code of a character that is no symbol, in a PAT half-byte.
inline constexpr int NoSymbolCode = 15;

inline constexpr std::array<char16_t, 13> JacquardSymbolCodes = {
    u'.', u'A', u'Y', u'H', u'O', u'Z', u'+', u'T', u'I', u'B', u'*', u'e', u'k'};

// The code of `symbol` (0 to 12), compared exactly; none for another
// character.
constexpr std::optional<int> JacquardSymbolCode(QChar symbol) {
    for (std::size_t code = 0; code < JacquardSymbolCodes.size(); ++code) {
        if (JacquardSymbolCodes[code] == symbol.unicode()) {
            return static_cast<int>(code);
        }
    }
    return std::nullopt;
}

}  // namespace compile::stoll
