#pragma once

// The first checks of a compile own no state: they measure the pattern into the core and
// throw at the first row that breaks a rule. The first stages and each pass call them.

#include "compiler/core/CoreState.h"
#include "compiler/rows/GlovesRows.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>

namespace compile {

class VEK_EXPORT FirstChecks {
public:
    // `core` holds the bound records and the measures the checks set.
    FirstChecks(CoreState& state, GlovesRows& gloves) : m_state(state), m_gloves(gloves) {}
    FirstChecks(const FirstChecks&) = delete;
    FirstChecks& operator=(const FirstChecks&) = delete;

    // The width of the pattern: one past its rightmost stitch in the rows
    // from the bottom up to the first end mark. Measured once.
    std::uint32_t MeasurePattern();
    // The end row: the rows up to and including the first end mark. Every
    // further end mark must stand on a package row (function line 1 item 3);
    // throws 35 otherwise, and 31 when there is none. Found once.
    std::uint32_t CheckEndPoint();
    // Each check below reads every row under the end row and throws its
    // compile error at the first one that breaks its rule. The triangle
    // rule comes before the rule that a row of user micro colours names a
    // UWD item that holds rows.
    void CheckTrianglesAndUwdItems();
    void CheckKnitMode2();
    void CheckItemOptions();
    // The triangle rule over one pass row of the current row.
    void CheckRowTriangles(std::span<const std::uint8_t> row);
    // Resolves the crossing pairs of a pass row into move colours in place;
    // 0, or the 1-based needle of the first crossing that cannot be.
    int FindBoneError(std::span<std::uint8_t> row);

private:
    void CheckTriangleRow(std::span<const std::uint8_t> cells, int userRow) const;
    // The row names a UWD item, 1 to 63, that holds rows.
    bool UwdItemHoldsRows(std::uint32_t row, std::span<const std::uint8_t> uwd) const;

    CoreState& m_state;
    GlovesRows& m_gloves;
};

}  // namespace compile
