#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"

#include <cstdint>

namespace velmar {

// The row and needle figures that the dialog's check and validation report.
struct tagCraftCxCheckFigures {
    std::int32_t LeftBodyRows = 0;
    std::int32_t LeftRowsAboveClip = 0;
    std::int32_t LeftRowsToClip = 0;
    std::int32_t RightBodyRows = 0;
    std::int32_t RightRowsAboveClip = 0;
    std::int32_t RightRowsToClip = 0;
    std::int32_t LeftArmNeedles = 0;
    std::int32_t RightArmNeedles = 0;
    std::int32_t ClipNeedles = 0;
    std::int32_t TopNeedles = 0;
    std::int32_t RibbingFits = 0;
    std::int32_t LeftNeckRows = 0;
    std::int32_t RightNeckRows = 0;
    std::int32_t LeftBodyOffset = 0;
    std::int32_t RightBodyOffset = 0;
};

// The totals of a piece's parts, each walked in its cycle-expanded order,
// and the small counts derived from the piece's numbers and settings.
class CraftCxTotals {
public:
    // The values the generator refreshes when it starts.
    struct Machine {
        int systemCode = 0;  // 1: the single-system machine
        int yarn2Position = 0;
    };

    CraftCxTotals(CraftCxPartRows& parts, const tagCraftCxFields& fields,
                  const tagCraftCxSettings& settings, Machine machine)
        : m_parts(parts), m_fields(fields), m_settings(settings), m_machine(machine) {}

    // The part a total reads: the right side reads the left while its
    // symmetry box is ticked.
    CraftCxPart GridOf(int part) const;

    int GetPartNeedles(int part, bool maximum, bool stopAtClip) const;
    // A body side's rows and its greatest needle change, as GetPartRows(part,
    // 0) and GetPartNeedles(part, true, false) give them, from one walk;
    // nothing for a neck.
    struct BodyReach {
        int rows = 0;
        int peak = 0;
    };
    BodyReach GetBodyReach(int part) const;
    int GetPartRows(int part, int other) const;
    int GetGridRows(CraftCxPart grid, int other) const;
    int GetPartNeedlesBefore(int part, int other) const;
    bool PartHasOther(int part, int other) const;
    bool GridHasOther(CraftCxPart grid, int other) const;
    int GetNeckStartRows(int part) const;

    bool IsRibbingKnit(int knit) const;
    int GetVNeckNarrowing() const;
    int GetRubbishRows() const;
    int GetRubbishHeight() const;
    int GetCottonRows() const;
    // Also gives the halves of the start needles.
    tagCraftCxCheckFigures GetCheckFigures(int& leftHalf, int& rightHalf) const;

private:
    template <typename Visit>
    void Walk(CraftCxPart grid, Visit visit) const;
    struct NeedleSums {
        int total = 0;
        int greatest = 0;  // never below 0

        void Add(const tagCraftCx10DataRow& row);
    };
    // The needle changes × times, up to the first clip row with `stopAtClip`.
    NeedleSums Needles(CraftCxPart grid, bool stopAtClip) const;
    int GridNeedles(CraftCxPart grid, bool stopAtClip) const;
    static bool IsPart(int part) { return part >= PartLeftBody && part < PartCount; }

    CraftCxPartRows& m_parts;
    const tagCraftCxFields& m_fields;
    const tagCraftCxSettings& m_settings;
    Machine m_machine;
};

// A density between the file's unit and the dialog's (DensityMode 0 shows
// revolutions per 10 cm, the file holds revolutions per inch).
double ConvertDensity(double density, bool toDialog, int densityMode);

}  // namespace velmar
