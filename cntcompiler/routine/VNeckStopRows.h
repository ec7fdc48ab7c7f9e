#pragma once

#include "cntcompiler/routine/IntarsiaRowBuilder.h"

#include <cstdint>
#include <optional>

// V-neck rows of kind 191: both sides of the neck knit in one carriage
// pass, each side by its own carrier, which stops at the side's edges as
// the pass's yarn-stop list says. Each side has a partner carrier, so that
// the pass can always be made by the pair standing where the carriage
// starts.
namespace pellok {

class VNeckStopRows : public IntarsiaRowBuilder {
public:
    using IntarsiaRowBuilder::IntarsiaRowBuilder;

    bool Build(const IntarsiaSubRow& subRow);

private:
    // The carriers of the left and the right side and their partners.
    struct Carriers {
        int a = 0;
        int b = 0;
        int partnerA = 0;
        int partnerB = 0;
    };

    // Start and end needles of the two sides in the order the carriage meets them.
    struct Sides {
        int s1 = 0;
        int e1 = 0;
        int s2 = 0;
        int e2 = 0;
    };

    Carriers FindCarriers(int row) const;
    bool CarriersUsable(const Carriers& carriers) const;
    bool KnitPass(const IntarsiaSubRow& subRow, const Carriers& carriers);
    std::optional<Sides> FindSides(bool fromLeft) const;
    // The first needle from `from` on, `m_step` apart towards `direction`,
    // whose mark is `marked`; `fallback` when there is none.
    int FirstWithMark(int from, int direction, bool marked, int fallback) const;
    bool AddPositions(int row, int first, int second, const Sides& sides);

    Row m_area;
    Row m_marks;
};

}  // namespace pellok
