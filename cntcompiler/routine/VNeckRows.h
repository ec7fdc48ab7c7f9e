#pragma once

#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include <cstdint>
#include <span>

// V-neck rows of kind 91: carrier A knits the left side of the neck and
// carrier B the right one. Both sides knit in one page when the carriers
// stand together, or as two side passes when the neck's gap is narrow; when
// they stand apart, only the side whose carrier stands where the carriage
// starts knits and the other lags one row behind, until the neck ends and a
// last pass catches it up.
namespace pellok {

class VNeckRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    bool Build(const IntarsiaSubRow& subRow);

private:
    // Which side lags one row behind.
    enum class Lag : std::uint8_t { None, SideA, SideB };

    struct Side {
        std::uint8_t carrier = 0;
        std::uint8_t code = 0;  // carrier x 16 + doubling carrier
        std::uint8_t side = 0;  // 'L' or 'R'
        std::uint8_t system = 0;
    };

    // A's last needle and B's first, -1 where a side has none.
    struct Split {
        int a = -1;
        int b = -1;
    };

    bool FindSides(const IntarsiaSubRow& subRow);
    void ShiftLaggingSide(const IntarsiaSubRow& subRow) const;
    Split SplitNeedles(int row) const;
    bool KnitSide(const IntarsiaSubRow& subRow, const Side& side, int first, int last);
    bool KnitSides(const IntarsiaSubRow& subRow, const Split& split);
    bool KnitWholeRow(const IntarsiaSubRow& subRow);
    bool KnitAreas(const IntarsiaSubRow& subRow);
    bool KnitSideArea(const IntarsiaSubRow& subRow, const Side& side, bool keepEmpty);
    // The connecting pass of a row that knitted one side only: the lagging
    // side keeps its loops where this row left them.
    bool ConnectOneSide(const IntarsiaSubRow& subRow);
    bool CatchUp(const IntarsiaSubRow& subRow);
    bool NeckGoesOn(int row) const;

    const Side& Lagging() const { return m_lag == Lag::SideA ? m_a : m_b; }
    Row Pattern(int row) const;
    Row Intarsia(int row) const;

    Lag m_lag = Lag::None;
    bool m_oneSide = false;  // the last V-neck row knitted one side only
    Side m_a;
    Side m_b;
    Row m_area;
    Row m_plan;
};

}  // namespace pellok
