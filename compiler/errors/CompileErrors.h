#pragma once

#include <cstdint>

// The compile message codes that more than one stage of the compiler raises,
// named after their texts in CompileMessages.cpp. A code only one file raises
// stays named in that file.

namespace compile {

// "other error(%d)": a table or count went past the limit given.
inline constexpr std::uint32_t kErrorLimit = 1;
// "Don't support the system"
inline constexpr std::uint32_t kErrorSystemCount = 2;
// "%d row yarn array err3..."
inline constexpr std::uint32_t kErrorYarnArray3 = 5;
// "out of memory"
inline constexpr std::uint32_t kErrorOutOfMemory = 7;
// "%d row knit mode 2 err."
inline constexpr std::uint32_t kErrorKnitMode2 = 15;
// "%d row yarn err."
inline constexpr std::uint32_t kErrorRowYarn = 16;
// "%d row %d yarn err."
inline constexpr std::uint32_t kErrorYarn = 17;
// "%d row wide yarn err."
inline constexpr std::uint32_t kErrorWideYarn = 24;
// "%d row err."
inline constexpr std::uint32_t kErrorRow = 29;
// "%d row %d col bone err."
inline constexpr std::uint32_t kErrorBone = 30;
// "%d row %d col package err."
inline constexpr std::uint32_t kErrorPackage = 32;
// "%d row package direction not match."
inline constexpr std::uint32_t kErrorPackageDirection = 36;
// "%d row intarsia tick err."
inline constexpr std::uint32_t kErrorIntarsiaTick = 45;
// "%d row transfer err."
inline constexpr std::uint32_t kErrorTransfer = 52;
// "Runtime Error."
inline constexpr std::uint32_t kErrorRuntime = 53;

// "%d row yarn direction not match."
inline constexpr std::uint32_t kErrorPartnerSide = 62;

// The messages after the table's own, numbered from 1000 (CompileMessages.cpp).
// "no stitch was compiled: no row of the pattern knits anything."
inline constexpr std::uint32_t kErrorNothingKnitted = 1000;

}  // namespace compile
