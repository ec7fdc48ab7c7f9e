#pragma once

#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/draw/LockedCanvas.h"

#include <cstdint>

namespace velmar {

struct tagCraftCxFields;
struct tagFlatMachineInfo;

// The colour codes a generated pattern is drawn with. A bed argument is the
// knit kind of a craft row: 1 ("Background") is the back bed, every other
// value the front bed.
inline constexpr int kBackBed = 1;
inline constexpr std::uint8_t kEmptyCode = 0;
inline constexpr std::uint8_t kFrontKnitCode = 1;
inline constexpr std::uint8_t kBackKnitCode = 2;
inline constexpr std::uint8_t kFrontRibbing = 8;
inline constexpr std::uint8_t kBackRibbing = 9;
inline constexpr std::uint8_t kBackMaskCode = 100;
inline constexpr std::uint8_t kFrontMaskCode = 110;
inline constexpr std::uint8_t kOutsideCode = 16;

// A colour code or a carrier as the byte a canvas holds.
inline std::uint8_t CellValue(int value) {
    return static_cast<std::uint8_t>(value);
}

// Plain knit (1 front, 2 back) with `knit` set, else ribbing (8 front, 9 back).
std::uint8_t GetKnitColor(int bed, bool knit);
// The fall stitch: 15 with `flag` set, else 17.
std::uint8_t GetFallColor(bool flag);
// 61 front, 81 back.
std::uint8_t GetWideningColor(int bed);
// The left body passes `first` set: 116 front, 118 back; else 117 and 119.
std::uint8_t GetWideningEndColor(int bed, bool first);
// The back-bed partner of a code (1 and 2, 8 and 9, 61 and 81, ...); the
// front bed and codes without a partner keep the code.
std::uint8_t MirrorColorForBed(int bed, std::uint8_t code);
bool IsBackKnitCode(std::uint8_t code);
bool IsBackKnitAt(const LockedCanvas& canvas, int line, int column);
// The first used (non-zero) column of a line; 0 for an empty line too.
int GetFirstUsedColumn(const LockedCanvas& canvas, int line);

// A one-system machine of type 1 knits no tucks.
bool IsTuckOffMachine(const tagFlatMachineInfo& machine);

// The colour choices that depend on the craft bill: its knit kind and the
// craft settings, and on whether the machine knits tucks.
class CraftCxColors {
public:
    CraftCxColors(const tagCraftCxFields& fields, const tagCraftCxSettings& settings, bool tuckOff);

    bool IsTuckOff() const { return m_tuckOff; }
    // 4 front, 5 back; 0 when `respect` is set on a tuck-off machine.
    std::uint8_t GetTuckColor(int bed, bool respect) const;
    // The tuck that stands in for a stitch code on a tuck row.
    std::uint8_t TuckColorFromCode(std::uint8_t code) const;
    // The tuck for the cell at (line, column), or for its neighbour when the
    // cell is empty: first the one towards `towardsRight`, then the other.
    // Cells off the canvas count as empty.
    std::uint8_t GetTuckColorAt(const LockedCanvas& canvas, int line, int column,
                                bool towardsRight) const;
    // The code of a narrowing by `step` needles at once; plain knit for a step
    // wider than the row's available needles or with narrowing colours off.
    std::uint8_t GetNarrowingColor(int bed, int validNeedles, bool body, bool left, int step) const;
    std::uint8_t GetMarkColor(int bed, bool left) const;
    // `validNeedles` when positive, else the AvailNeedles setting.
    int GetAvailNeedles(int validNeedles) const;

private:
    std::uint8_t SettingCode(int key) const;

    tagCraftCxSettings m_settings;
    bool m_keptDoubleSideIntarsia;
    bool m_tuckOff;
};

}  // namespace velmar
