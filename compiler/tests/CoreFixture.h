#pragma once

// A pattern's canvases as a compile core reads them, made cell by cell in
// pattern rows (row 0 at the bottom), and a core bound to them.

#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileException.h"
#include "compiler/tests/TestPatLines.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace compiletest {

inline constexpr bool Front = true;
inline constexpr bool Back = false;

// Colours of the colour-action table.
inline constexpr std::uint8_t FrontKnit = 1;
inline constexpr std::uint8_t BackKnit = 2;
inline constexpr std::uint8_t BothKnit = 3;
inline constexpr std::uint8_t FrontTuck = 4;       // front stitch 4: cam 1
inline constexpr std::uint8_t NoStitch = 100;      // a colour without a stitch
inline constexpr std::uint8_t KnitOverTuck = 111;  // front stitch 3, back stitch 7: cam 4

// The sum of a page's dwords, which changes with any byte of the page.
inline std::uint32_t DwordSum(const compile::tagCntDataPage& page) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < compile::CntPageDwords; ++i) {
        sum += page.GetDword(i);
    }
    return sum;
}

// The select-word bit of a needle code.
constexpr std::uint16_t Bit(int code) {
    return static_cast<std::uint16_t>(1U << code);
}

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

// A pattern of `width` knitted needles in its bottom row, its end mark
// above it, for a machine of `systems` systems.
inline void ShapePagePattern(CorePattern& pattern, std::uint32_t width, int systems) {
    pattern.Knit(0, std::vector<std::uint8_t>(width, 1));
    pattern.Func(1, 20, 1, 1);
    pattern.machine.knittingSystems = static_cast<std::uint32_t>(systems);
}

// Fills the current page of a compile as a row generator does: PAT lines,
// select words, action kinds and yarn masks.
class PageFiller {
public:
    // A PAT line with `code` on needles `first` to `last`.
    std::uint16_t AddLine(std::uint32_t first, std::uint32_t last, std::uint8_t code) {
        std::vector<std::uint8_t> line((m_width + 1) / 2, 0);
        for (std::uint32_t needle = first; needle <= last; ++needle) {
            line[needle / 2] |= static_cast<std::uint8_t>(needle % 2 == 0 ? code << 4 : code);
        }
        return AppendPatLine(WorkedPages().PatLines(), line);
    }

    // System `system` works needles `first` to `last` of one bed of the
    // current page with action kind `kind` through code 1 and selector 1.
    void Work(int system, bool front, std::uint32_t first, std::uint32_t last, std::uint16_t kind,
              std::uint32_t yarns) {
        compile::tagCntDataPage& page = WorkedPages().CurPage();
        page.SetPatLine(system, front, AddLine(first, last, 1));
        page.SetSelectWord(system, front, 1, 0x0002);
        page.SetActionKind(system, front, kind);
        page.SetYarnMask(system, yarns);
        page.SetRowNo(system, 4, true);
    }

protected:
    explicit PageFiller(std::uint32_t width) : m_width(width) {}
    PageFiller(const PageFiller&) = delete;
    PageFiller& operator=(const PageFiller&) = delete;
    virtual ~PageFiller() = default;
    virtual compile::PageList& WorkedPages() = 0;

private:
    std::uint32_t m_width;
};

// A whole core over such a pattern, for the stages that reach across parts.
class PageCore : public PageFiller {
public:
    PageCore(std::uint32_t width, int systems) : PageFiller(width), pattern(width, 4) {
        ShapePagePattern(pattern, width, systems);
        Rebind();
    }

    // A fresh core over the pattern as it stands.
    void Rebind() {
        core = std::make_unique<compile::CCompileCore>();
        core->BindRecords(pattern.set, pattern.machine, pattern.options, false);
        core->MeasurePattern();
    }

    CorePattern pattern;
    std::unique_ptr<compile::CCompileCore> core;

private:
    compile::PageList& WorkedPages() override { return core->Pages(); }
};

// The state of a compile bound to such a pattern and measured, with the
// parts every stage reads: what the test of one stage builds in place of a
// whole core.
class StageParts : public PageFiller {
public:
    StageParts(std::uint32_t width, int systems) : PageFiller(width), pattern(width, 4) {
        ShapePagePattern(pattern, width, systems);
        state.Bind(pattern.set, pattern.machine, pattern.options, false);
        checks.MeasurePattern();
    }

    CorePattern pattern;
    compile::CoreState state;
    compile::YarnTables yarns{state};
    compile::PageList pages{state, yarns};
    std::vector<std::uint8_t> passColours;
    compile::GlovesRows gloves{state, pages, passColours};
    compile::FirstChecks checks{state, gloves};

private:
    compile::PageList& WorkedPages() override { return pages; }
};

// Stands for the core where a stage closes a page, and counts the pages it
// was asked to emit.
class CountingEmitter final : public compile::PageEmitter {
public:
    void EmitPage(bool /*final*/) override { ++emitted; }

    int emitted = 0;
};

// The stage parts with the planner of the row pass over them.
class PlannerParts : public StageParts {
public:
    PlannerParts(std::uint32_t width, int systems) : StageParts(width, systems) {}

    CountingEmitter emitter;
    compile::RowActionTracker rowActions{state, pages};
    compile::KnitRowPlanner planner{state, pages, yarns, emitter, rowActions};
};

}  // namespace compiletest
