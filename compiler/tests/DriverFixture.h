#pragma once

// A pattern the whole compile runs on: `width` needles of plain knitting on
// every row under the end mark, yarn 1 parked on the left and named by
// every row, on a machine of `systems` knitting systems; and the compiled
// parts read back as text.

#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <string>
#include <vector>

namespace compiletest {

class DriverPattern {
public:
    DriverPattern(std::uint32_t width, std::uint32_t rows, int systems = 2)
        : pattern(width, rows), m_width(width) {
        pattern.machine.knittingSystems = static_cast<std::uint32_t>(systems);
        pattern.set.parts[compile::YsySlot].Alloc(128);
        Park(1, 1);
        for (std::uint32_t row = 0; row < rows; ++row) {
            KnitRow(row, 1);
            pattern.Func(row, 15, 1, 1);
        }
        pattern.Func(rows - 1, 20, 1, 1);
        vektest::presenter().clear();
    }

    // Every needle of the row knits `colour`.
    void KnitRow(std::uint32_t row, std::uint8_t colour) {
        pattern.Knit(row, std::vector<std::uint8_t>(m_width, colour));
    }
    // Yarn `yarn` starts on `side` (1 left, 2 right, 0 out of work).
    void Park(int yarn, std::uint8_t side) {
        pattern.set.parts[compile::YsySlot].SetByte(static_cast<std::uint32_t>(yarn - 1), side);
    }
    void Func(std::uint32_t row, std::uint32_t line, std::uint32_t item, std::uint8_t value) {
        pattern.Func(row, line, item, value);
    }

    // Runs the whole compile as its entry does.
    bool Compile() {
        core = std::make_unique<compile::CCompileCore>();
        return core->Compile(pattern.set, pattern.machine, pattern.options, false);
    }

    // The PAT lines as the core holds them after the compile, one hex digit
    // a needle, '.' for 0.
    std::vector<std::string> PatLines() const {
        std::vector<std::string> lines;
        for (const std::vector<std::uint8_t>& line : core->PatLines()) {
            std::string text;
            for (std::size_t needle = 0; needle < m_width && needle / 2 < line.size(); ++needle) {
                const std::uint8_t code = compile::GetNeedleCode(line, needle);
                text += code == 0 ? '.' : "0123456789abcdef"[code];
            }
            lines.push_back(text);
        }
        return lines;
    }
    std::string Line(char code) const { return std::string(m_width, code); }

    const compile::tagDataBufferInfo& Part(std::size_t slot) const {
        return pattern.set.parts[slot];
    }
    // The texts of the boxes the compile showed.
    static std::vector<QString> Boxes() {
        std::vector<QString> texts;
        for (const auto& box : vektest::presenter().boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;

private:
    std::uint32_t m_width;
};

}  // namespace compiletest
