/*
 * Chooses the code byte to draw for a stitch from its bed, its place in the shaping and the craft
 * settings. The free functions give fixed codes or read canvas cells and machine values, while
 * CraftCxColors works from the settings and two flags set in its constructor. Its narrowing path
 * checks the needle limit, then tries the intarsia codes, then the codes in the settings, with
 * plain knit as the fallback. Its tuck path turns the code of a cell or a neighbour into a tuck
 * code.
 */
#include "flatmachine/craft/draw/StitchColors.h"

#include "flatmachine/FlatMachineInfo.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "settings/groups/CraftBillSettings.h"

#include <array>
#include <utility>

namespace velmar {
namespace {

// Any value other than kBackBed counts as the front bed.
bool IsBack(int bed) {
    return bed == kBackBed;
}

// Front code and back code of each bed pair.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 11> kBedPairs{{{1, 2},
                                                                           {4, 5},
                                                                           {8, 9},
                                                                           {15, 17},
                                                                           {20, 40},
                                                                           {21, 41},
                                                                           {31, 51},
                                                                           {61, 81},
                                                                           {70, 90},
                                                                           {71, 91},
                                                                           {110, 100}}};

// Starts as the identity, so codes without a pair, such as 3 or 10, mirror to themselves. Each
// pair is entered both ways, so mirroring twice gives the code back as long as no code stands in
// two pairs.
constexpr std::array<std::uint8_t, 256> MirrorTable() {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t code = 0; code < table.size(); ++code) {
        table[code] = static_cast<std::uint8_t>(code);
    }
    for (const auto& [front, back] : kBedPairs) {
        table[front] = back;
        table[back] = front;
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kMirror = MirrorTable();

// Steps 1 to 4 of a double-side intarsia piece: the body and left flags
// alike (left body, right neck) take 195 to 198, else 191 to 194.
constexpr int kIntarsiaSteps = 4;
constexpr int kIntarsiaAlike = 194;
constexpr int kIntarsiaUnlike = 190;

// The first key of the seven narrowing codes of a bed and part.
int NarrowingKey(int bed, bool body, bool left) {
    if (IsBack(bed)) {
        if (body) {
            return left ? CraftCxBackLeftBody1 : CraftCxBackRightBody1;
        }
        return left ? CraftCxBackLeftNeck1 : CraftCxBackRightNeck1;
    }
    if (body) {
        return left ? CraftCxForeLeftBody1 : CraftCxForeRightBody1;
    }
    return left ? CraftCxForeLeftNeck1 : CraftCxForeRightNeck1;
}

}  // namespace

std::uint8_t GetKnitColor(int bed, bool knit) {
    if (knit) {
        return IsBack(bed) ? 2 : 1;
    }
    return IsBack(bed) ? 9 : 8;
}

std::uint8_t GetFallColor(bool flag) {
    return flag ? 15 : 17;
}

std::uint8_t GetWideningColor(int bed) {
    return IsBack(bed) ? 81 : 61;
}

// These codes have no entry in kBedPairs, so MirrorColorForBed leaves them unchanged and the bed
// has to be chosen here.
std::uint8_t GetWideningEndColor(int bed, bool first) {
    if (IsBack(bed)) {
        return first ? 118 : 119;
    }
    return first ? 116 : 117;
}

// Expects codes written for the front bed: on the back bed 8 becomes 9, but a 9 passed in becomes
// 8. A byte cannot pass the table's 256 entries, so no range test is needed.
std::uint8_t MirrorColorForBed(int bed, std::uint8_t code) {
    return IsBack(bed) ? kMirror[code] : code;
}

bool IsBackKnitCode(std::uint8_t code) {
    return code == 2;
}

bool IsBackKnitAt(const LockedCanvas& canvas, int line, int column) {
    return IsBackKnitCode(GetPixel(canvas, line, column));
}

// A 0 stands alike for a used first column, a line without used cells and a line off the canvas.
int GetFirstUsedColumn(const LockedCanvas& canvas, int line) {
    if (!canvas.HasLine(line)) {
        return 0;
    }
    const std::uint8_t* cells = canvas.Line(line);
    for (int column = 0; column < canvas.width; ++column) {
        if (cells[column] != kEmptyCode) {
            return column;
        }
    }
    return 0;
}

bool IsTuckOffMachine(const tagFlatMachineInfo& machine) {
    return machine[tagFlatMachineInfo::KnittingSystems] == 1 &&
           machine[tagFlatMachineInfo::MachineKind] == 1;
}

CraftCxColors::CraftCxColors(const tagCraftCxFields& fields, const tagCraftCxSettings& settings,
                             bool tuckOff)
    : m_settings(settings),
      m_keptDoubleSideIntarsia(fields.KeepsDoubleSideIntarsia()),
      m_tuckOff(tuckOff) {}

// With `respect` off the tuck code is given even when tucks are off.
std::uint8_t CraftCxColors::GetTuckColor(int bed, bool respect) const {
    if (respect && m_tuckOff) {
        return kEmptyCode;
    }
    return IsBack(bed) ? 5 : 4;
}

std::uint8_t CraftCxColors::TuckColorFromCode(std::uint8_t code) const {
    // Tested before `m_tuckOff`, so the replacement by knit and ribbing codes also applies when
    // tucks are off.
    if (m_settings[CraftCxDummyTuckColor] != 0) {
        // The tuck row knits on the other bed instead.
        switch (code) {
            case kEmptyCode:
            case kOutsideCode:
                return code;
            case 2:
                return 1;
            case 8:
            case 10:
                return 9;
            case 9:
                return 8;
            default:
                return 2;
        }
    }
    // Empty cells turn into kOutsideCode here as well.
    if (m_tuckOff) {
        return kOutsideCode;
    }
    switch (code) {
        case kEmptyCode:
        case 4:
        case 5:
        case kOutsideCode:
            return code;
        case 2:
        case 9:
            return 5;
        case 3:
        case 10:
            return 14;
        default:
            return 4;
    }
}

std::uint8_t CraftCxColors::GetTuckColorAt(const LockedCanvas& canvas, int line, int column,
                                           bool towardsRight) const {
    const int towards = towardsRight ? 1 : -1;
    std::uint8_t code = GetPixel(canvas, line, column);
    // An empty cell borrows from its neighbours, first in the given direction, then on the other
    // side. In 2 0 9 with `towardsRight`, the middle cell takes 9, which normally gives tuck code
    // 5. GetPixel gives 0 beyond the canvas, so border columns need no test.
    if (code == kEmptyCode) {
        code = GetPixel(canvas, line, column + towards);
    }
    if (code == kEmptyCode) {
        code = GetPixel(canvas, line, column - towards);
    }
    return TuckColorFromCode(code);
}

std::uint8_t CraftCxColors::GetNarrowingColor(int bed, int validNeedles, bool body, bool left,
                                              int step) const {
    const std::uint8_t plain = GetKnitColor(bed, true);
    // The needle limit comes before both kinds of narrowing codes: with `validNeedles` 3, step 4
    // is plain knit.
    if (step > GetAvailNeedles(validNeedles) || m_settings[CraftCxNarrowingColorEnabled] == 0) {
        return plain;
    }
    if (m_keptDoubleSideIntarsia) {
        if (step < 1 || step > kIntarsiaSteps) {
            return plain;
        }
        // The bed plays no part here: step 3 gives 194 + 3 = 197 for a left body or right neck,
        // and 190 + 3 = 193 for a right body or left neck.
        return static_cast<std::uint8_t>((body == left ? kIntarsiaAlike : kIntarsiaUnlike) + step);
    }
    if (step < 1 || step > kNarrowingSteps) {
        return plain;
    }
    // Step 1 reads the group's first key and step 3 the key two after it, so the keys of a group
    // must be consecutive and in step order.
    return SettingCode(NarrowingKey(bed, body, left) + step - 1);
}

std::uint8_t CraftCxColors::GetMarkColor(int bed, bool left) const {
    if (IsBack(bed)) {
        return SettingCode(left ? CraftCxBackLeftMark : CraftCxBackRightMark);
    }
    return SettingCode(left ? CraftCxForeLeftMark : CraftCxForeRightMark);
}

int CraftCxColors::GetAvailNeedles(int validNeedles) const {
    // A count of 0 or less leaves the limit to the setting.
    return validNeedles > 0 ? validNeedles : m_settings[CraftCxAvailNeedles];
}

// Codes are bytes; a setting keeps only its low byte as one.
std::uint8_t CraftCxColors::SettingCode(int key) const {
    // A setting of 300, for example, becomes code 44.
    return static_cast<std::uint8_t>(m_settings[key] & 0xFF);
}

}  // namespace velmar
