#pragma once

// A compile core for the knit-row engine: 1 to 4 knitting systems over a row
// of W needles, the 106-column function-line canvas and the real
// colour-action table, with plans written as text and a text dump of a page
// for readable failures.

#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/tests/CoreFixture.h"

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace compiletest {

// Most knit-row tests knit 12 needles at canvas row 3, which the user counts
// as row 4.
inline constexpr std::uint32_t KnitWidth = 12;
inline constexpr std::uint32_t KnitRow = 3;
inline constexpr int KnitUserRow = KnitRow + 1;

class KnitRowCore {
public:
    // Rows 0 to Rows - 1 lie under the end mark, so every one can be compiled.
    static constexpr std::uint32_t Rows = 8;

    KnitRowCore(std::uint32_t width, int systems) : pattern(width, Rows), m_width(width) {
        pattern.Knit(0, std::vector<std::uint8_t>(width, 1));
        pattern.Func(Rows - 1, 20, 1, 1);
        pattern.machine.knittingSystems = static_cast<std::uint32_t>(systems);
        core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core->MeasurePattern();
        StartAt(0);
    }

    // The compile moves to canvas row `row` on a fresh page whose systems
    // all hold it, as the page emitter leaves one.
    void StartAt(std::uint32_t row) {
        core->State().SetCurrentRow(row);
        core->Pages().StartNextPage();
    }

    // Puts yarn `yarn`'s carrier on `side` (1 where odd pages start, 2 where
    // even ones do).
    void Park(std::uint8_t yarn, std::uint8_t side) { core->Yarns().YarnSides()[yarn - 1U] = side; }
    std::uint8_t SideOf(std::uint8_t yarn) const { return core->Yarns().YarnSides()[yarn - 1U]; }

    void Func(std::uint32_t row, std::uint32_t line, std::uint32_t item, std::uint8_t value) {
        pattern.Func(row, line, item, value);
    }
    void Option(compile::CompileOption option, std::int32_t value) {
        pattern.options[option] = value;
    }

    // A plan from text: one hex digit a needle from needle 0, '.' for 0;
    // needles past the text are 0.
    std::vector<std::uint8_t> Plan(std::string_view codes) const {
        std::vector<std::uint8_t> plan(core->State().m_nPlanBytes, 0);
        for (std::size_t needle = 0; needle < codes.size() && needle < m_width; ++needle) {
            const char digit = codes[needle];
            if (digit != '.') {
                compile::SetNeedleCode(plan, needle, HexValue(digit));
            }
        }
        return plan;
    }
    // Appends `plan` to the PAT lines and gives its number.
    std::uint16_t Emit(const std::vector<std::uint8_t>& plan) {
        core->Planner().EmitPlanCopy(plan.data());
        return static_cast<std::uint16_t>(core->Pages().PatLines().size());
    }
    // Needle colours of a pass, every needle `colour`.
    std::vector<std::uint8_t> Colours(std::uint8_t colour = 0) const {
        return std::vector<std::uint8_t>(m_width, colour);
    }

    // Needle colours of a pass from needle 0; the needles past the list are 0.
    std::vector<std::uint8_t> Pass(std::initializer_list<std::uint8_t> colours) const {
        std::vector<std::uint8_t> pass(colours);
        pass.resize(m_width, 0);
        return pass;
    }

    compile::tagCntDataPage& Page() { return core->Pages().CurPage(); }

    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;

private:
    static std::uint8_t HexValue(char digit) {
        return static_cast<std::uint8_t>(digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10);
    }

    std::uint32_t m_width;
};

// A plan as text: one hex digit a needle over `width` needles, '.' for 0.
inline std::string PlanText(std::span<const std::uint8_t> plan, std::size_t width) {
    std::string text;
    for (std::size_t needle = 0; needle < width; ++needle) {
        const std::uint8_t code = compile::GetNeedleCode(plan, needle);
        text += code == 0 ? '.' : "0123456789abcdef"[code];
    }
    return text;
}

// One line a system of what a page holds: rows, yarns, the connect and
// follow-up words, and per bed the PAT line, action kind, cam code and both
// select words (selector 1 first).
inline std::string DumpPage(const compile::tagCntDataPage& page, int systems) {
    std::ostringstream text;
    text << std::hex << "(hex) follow-up " << page.GetWord(compile::CntWord::FollowUpCode);
    const auto bed = [&](int system, bool front) {
        text << (front ? " | F" : " | B") << " line " << page.GetPatLine(system, front) << " kind "
             << page.GetActionKind(system, front) << " cam " << page.GetCamCode(system, front)
             << " sel " << page.GetSelectWord(system, front, 1) << "/"
             << page.GetSelectWord(system, front, 0);
    };
    for (int system = 1; system <= systems; ++system) {
        text << "\n"
             << system << ": row " << page.GetRowNo(system, true) << " held "
             << page.GetSourceRow(system, true) << " yarns " << page.GetYarnMask(system) << " auxA "
             << page.GetSystemAuxA(system) << " auxB " << page.GetSystemAuxB(system);
        bed(system, true);
        bed(system, false);
    }
    return text.str();
}

}  // namespace compiletest
