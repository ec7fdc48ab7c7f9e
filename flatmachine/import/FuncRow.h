#pragma once

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/funclines/FuncLineFind.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>

namespace velmar {

// One row of 106 function-line columns, addressed by function-line item.
class FuncRow {
public:
    explicit FuncRow(std::span<std::uint8_t> row) : m_row(row) {}
    std::uint8_t& operator()(funcline::ItemId item) {
        return m_row[compile::CCompileAssist::GetFuncOffset(item)];
    }

private:
    std::span<std::uint8_t> m_row;
};

// Whether a function-line value is one of `values`.
inline bool IsOneOf(std::uint8_t value, std::initializer_list<std::uint8_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace velmar
