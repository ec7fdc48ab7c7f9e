#pragma once

namespace velmar {

class CraftCxRun;
struct tagCraftCxSideState;

// Where a cut neck's two parts stand: its centre column and the neck base
// of each part, the first row of its neck.
class CraftCxNeckGeometry {
public:
    explicit CraftCxNeckGeometry(const CraftCxRun& run);

    // X0: the first needle right of the neck's centre line.
    int CentreColumn() const;
    // The part's top row less its neck rows; a neck without middle needles
    // and without its mark starts its first neck row higher.
    int LeftBase(const tagCraftCxSideState& left) const;
    int RightBase(const tagCraftCxSideState& right) const;

private:
    int FirstRowLift() const;

    const CraftCxRun& m_run;
};

}  // namespace velmar
