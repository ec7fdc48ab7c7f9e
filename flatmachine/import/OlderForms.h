#pragma once

#include "compiler/assist/CompileAssist.h"

#include <QImage>

#include <cstdint>
#include <span>

// The side files of older exported file sets: function-line bitmaps of 107,
// 109, 111, 129 or 130 columns, the colour codes of the 109-column
// generation and its user-micro rows of 110 bytes.
namespace velmar {

inline constexpr int kOptColumns = static_cast<int>(compile::FuncLineColumns);
inline constexpr int kOptColumnsWithExtras = 119;
inline constexpr std::size_t kOlderUwdValueBytes = 46;

// The older widths that ConvertOtherOpt takes.
bool IsOlderOptWidth(int width);

struct OlderOpt {
    int width = kOptColumns;
    bool pxpPresent = false;  // the set has a .PXP member
    int systems = 2;          // knitting systems of the machine
};

// Rewrites every row of `converted` (106 columns, as high as `older`) from
// the same row of `older`. Except for width 109 `converted` holds a copy of
// the older columns 0-105 already; for 109 it is built from zeros. False,
// changing nothing, unless both are 8-bit bitmaps of those sizes.
bool ConvertOtherOpt(const QImage& older, QImage& converted, const OlderOpt& form);

// The 109-column generation's colour codes turned into today's, in place.
void ConvertBmp506(std::span<std::uint8_t> codes);
// The same over every row of an 8-bit bitmap; false for any other bitmap.
bool ConvertBmp506(QImage& bitmap);

// The 48 value bytes of a user-micro row from the 46 of an older row.
void ConvertUwd506(std::span<std::uint8_t, compile::UwdValueBytes> values,
                   std::span<const std::uint8_t, kOlderUwdValueBytes> older);

}  // namespace velmar
