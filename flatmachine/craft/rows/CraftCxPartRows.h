#pragma once

#include "flatmachine/craft/rows/CraftCxCycles.h"
#include "flatmachine/craft/rows/CraftCxExpandOrder.h"
#include "flatmachine/craft/rows/CraftCxRows.h"

#include <array>
#include <memory>

namespace velmar {

// The parts of a piece, numbered as the generator numbers them.
enum CraftCxPart { PartLeftBody = 0, PartRightBody, PartLeftNeck, PartRightNeck, PartCount };

// The rows of the four parts and the row cycles between them, with every
// part's rows telling the cycles of their changes.
class CraftCxPartRows {
public:
    static constexpr int kBodyRows = 16;
    static constexpr int kNeckRows = 12;

    CraftCxPartRows();
    CraftCxPartRows(const CraftCxPartRows&) = delete;
    CraftCxPartRows& operator=(const CraftCxPartRows&) = delete;

    CraftCxRows& Rows(CraftCxPart part) { return *m_parts[part].rows; }
    const CraftCxRows& Rows(CraftCxPart part) const { return *m_parts[part].rows; }
    CraftCxExpandOrder& Order(CraftCxPart part) { return *m_parts[part].order; }
    CraftCxCycles& Cycles() { return m_cycles; }
    const CraftCxCycles& Cycles() const { return m_cycles; }
    // The other side's part of the same kind.
    static CraftCxPart Opposite(CraftCxPart part);

private:
    struct Part {
        std::unique_ptr<CraftCxRows> rows;
        std::unique_ptr<CraftCxExpandOrder> order;
    };

    CraftCxCycles m_cycles;
    std::array<Part, PartCount> m_parts;
};

}  // namespace velmar
