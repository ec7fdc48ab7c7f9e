// Which 1x1 conversion a compile asks for: the old one for a pattern that
// stitches on every other needle, the new one for a pattern that stitches
// on neighbouring needles.

#include "flatmachine/VelmarType.h"

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/compile/KnitRows.h"
#include "settings/groups/VelmarSettings.h"

namespace velmar {
namespace {

constexpr unsigned kEvenNeedle = 1;
constexpr unsigned kOddNeedle = 2;
constexpr unsigned kBothNeedles = kEvenNeedle | kOddNeedle;

// Whether the rows below the one with the end mark stitch on even as well
// as on odd columns. A user-micro colour stitches only in a row that names
// its user-micro group.
bool StitchesOnEvenAndOddNeedles(const QImage& knit, const std::vector<RowControl>& controls) {
    unsigned needles = 0;
    for (int y = knit.height() - 1; y >= 0; --y) {
        const RowControl& control = controls[static_cast<std::size_t>(y)];
        if (control.endMark) {
            return false;
        }
        const std::span<const std::uint8_t> row = CellRow(knit, y);
        for (std::size_t x = 0; x < row.size(); ++x) {
            const std::uint8_t colour = row[x];
            if (colour == 0 ||
                (compile::CCompileAssist::IsUserMicroColor(colour) && control.microGroup == 0)) {
                continue;
            }
            needles |= x % 2 == 0 ? kEvenNeedle : kOddNeedle;
            if (needles == kBothNeedles) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool CVelmarType::GetOneByOneConversion(int& conversion, int& newConversion) {
    conversion = 0;
    newConversion = 0;
    if (GetVelmarParameters(Velmar1x1Conversion) == 0) {
        return true;
    }
    const KnitRows rows = ReadKnitRows();
    if (rows.lookup != CanvasLookup::Readable) {
        return GoesOnUnread(rows.lookup);
    }
    const bool neighbours = StitchesOnEvenAndOddNeedles(*rows.knit, rows.controls);
    newConversion = neighbours ? 1 : 0;
    conversion = neighbours ? 0 : 1;
    return true;
}

}  // namespace velmar
