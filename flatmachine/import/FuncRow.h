#pragma once

#include "compiler/assist/CompileAssist.h"

#include <cstdint>
#include <span>

namespace velmar {

// One row of 106 function-line columns, addressed by (function line, item).
class FuncRow {
public:
    explicit FuncRow(std::span<std::uint8_t> row) : m_row(row) {}
    std::uint8_t& operator()(std::uint32_t line, std::uint32_t item) {
        return m_row[compile::CCompileAssist::GetFuncOffset(line, item)];
    }

private:
    std::span<std::uint8_t> m_row;
};

}  // namespace velmar
