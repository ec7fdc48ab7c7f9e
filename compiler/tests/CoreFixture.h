#pragma once

// A pattern's canvases as a compile core reads them, made cell by cell in
// pattern rows (row 0 at the bottom), and a core bound to them.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileException.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace compiletest {

using Failed = std::pair<std::uint32_t, std::vector<compile::MessageArgument>>;

// The code and values of the compile error `step` throws; 0 for none.
inline Failed CompileFailure(const std::function<void()>& step) {
    try {
        step();
    } catch (const compile::CCompileException& failure) {
        return {failure.code(), failure.values()};
    }
    return {0, {}};
}

class CorePattern {
public:
    CorePattern(std::uint32_t width, std::uint32_t height) {
        for (const std::size_t slot :
             {compile::KnitImageSlot, compile::IntarsiaImageSlot, compile::JacquardImageSlot}) {
            set.parts[slot].Create(width, height, 0);
        }
        set.parts[compile::FuncLineImageSlot].Create(compile::FuncLineColumns, height, 0);
        set.parts[compile::UwdSlot].Alloc(compile::UwdBlockBytes);
    }

    void Knit(std::uint32_t row, std::initializer_list<std::uint8_t> cells,
              std::uint32_t from = 0) {
        Knit(row, std::span<const std::uint8_t>(cells.begin(), cells.size()), from);
    }
    void Knit(std::uint32_t row, std::span<const std::uint8_t> cells, std::uint32_t from = 0) {
        for (const std::uint8_t cell : cells) {
            set.parts[compile::KnitImageSlot].SetAt(row, from++, cell);
        }
    }
    void Func(std::uint32_t row, std::uint32_t line, std::uint32_t item, std::uint8_t value) {
        set.parts[compile::FuncLineImageSlot].SetAt(
            row, compile::CCompileAssist::GetFuncOffset(line, item), value);
    }
    std::uint8_t FuncOf(const compile::tagHcdBufferInfo& output, std::uint32_t row,
                        std::uint32_t line, std::uint32_t item) const {
        return output.parts[compile::FuncLineImageSlot].GetAt(
            row, compile::CCompileAssist::GetFuncOffset(line, item));
    }
    // The flag of a micro colour in row `uwdRow` of UWD item `item`.
    void UwdFlag(int item, int uwdRow, std::uint8_t colour, std::uint8_t flag) {
        set.parts[compile::UwdSlot].SetByte(
            UwdRowStart(item, uwdRow) +
                static_cast<std::uint32_t>(colour - compile::FirstUserMicroColor),
            flag);
    }
    // A value byte of row `uwdRow` of UWD item `item`, by (type, index).
    void UwdValue(int item, int uwdRow, std::uint32_t type, std::uint32_t index,
                  std::uint8_t value) {
        set.parts[compile::UwdSlot].SetByte(UwdRowStart(item, uwdRow) +
                                                static_cast<std::uint32_t>(compile::UwdFlagBytes) +
                                                compile::CCompileAssist::GetUwdOffset(type, index),
                                            value);
    }

    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo machine;
    compile::tagMachineCompileParameter options;

private:
    static std::uint32_t UwdRowStart(int item, int uwdRow) {
        return static_cast<std::uint32_t>(static_cast<std::size_t>(item - 1) *
                                              compile::UwdItemBytes +
                                          static_cast<std::size_t>(uwdRow) * compile::UwdRowBytes);
    }
};

}  // namespace compiletest
