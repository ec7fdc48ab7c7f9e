#pragma once

// A pattern the whole compile runs on: `width` needles of plain knitting on
// every row under the end mark, yarn 1 parked on the left and named by
// every row, on a machine of `systems` knitting systems; and the compiled
// parts read back as text.

#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/tests/CoreFixture.h"
#include "tests/support/TestEnvironment.h"

#include <bit>
#include <map>
#include <ostream>
#include <string>
#include <utility>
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
        for (const compile::PatLine& line : core->Pages().PatLines()) {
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

    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;

private:
    std::uint32_t m_width;
};

// The carriers of `yarns`, bit n - 1 for yarn n.
inline std::uint32_t Carriers(std::initializer_list<std::uint8_t> yarns) {
    std::uint32_t mask = 0;
    for (const std::uint8_t yarn : yarns) {
        mask |= 1U << (yarn - 1);
    }
    return mask;
}

// What a page knits: the yarn mask and PAT line of each system that has
// one, and its carrier records.
struct PageWork {
    std::vector<std::pair<std::uint32_t, std::string>> systems;
    std::vector<compile::tagIntarsiaTick> records;
};

inline PageWork WorkOf(const DriverPattern& pattern, std::size_t page) {
    const std::vector<std::string> lines = pattern.PatLines();
    const compile::tagCntDataPage& cnt = pattern.core->Pages().Emitted().at(page);
    PageWork work;
    for (int system = 1; system <= 2; ++system) {
        if (const std::uint16_t line = cnt.GetPatLine(system, true); line != 0) {
            work.systems.emplace_back(cnt.GetYarnMask(system), lines[line]);
        }
    }
    for (const compile::TickTable table : {compile::TickTable::First, compile::TickTable::Second}) {
        for (std::size_t index = 0; index < compile::tagCntDataPage::TickCount(table); ++index) {
            const compile::tagIntarsiaTick tick = cnt.GetTick(table, index);
            if (tick.IsUnused() || tick.IsEndMark()) {
                break;
            }
            work.records.push_back(tick);
        }
    }
    return work;
}

// A pass knitted with yarn: its lowest carrier and its PAT line.
struct YarnPass {
    std::uint32_t yarn;
    std::string line;
    friend bool operator==(const YarnPass&, const YarnPass&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const YarnPass& pass) {
    return out << "yarn " << pass.yarn << " " << pass.line;
}

// The passes that knitted `row`, a yarn each, in the order they were made.
inline std::vector<YarnPass> PassesOfRow(const DriverPattern& pattern, std::uint32_t row) {
    const std::vector<std::string> lines = pattern.PatLines();
    std::map<std::uint16_t, YarnPass> passes;
    for (const auto& page : pattern.core->Pages().Emitted()) {
        for (int system = 1; system <= 2; ++system) {
            const std::uint32_t mask = page.GetYarnMask(system);
            const std::uint16_t line = page.GetPatLine(system, true);
            if (mask != 0 && line != 0 && page.GetSourceRow(system, true) == row) {
                passes[line] = {static_cast<std::uint32_t>(std::countr_zero(mask) + 1),
                                lines[line]};
            }
        }
    }
    std::vector<YarnPass> ordered;
    for (const auto& [line, pass] : passes) {
        ordered.push_back(pass);
    }
    return ordered;
}

}  // namespace compiletest
