// The start sequence that every program of a machine marking its pages
// without a comb begins with: twelve PAT lines of repeating needle codes
// over the needles the bottom row codes, and 22 fixed pages knitting with
// them on systems 1 and 2.

#include "compiler/driver/StartPages.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/core/CompileCore.h"
#include "compiler/core/PackedPlan.h"
#include "compiler/records/StartSequences.h"

#include <algorithm>
#include <array>
#include <optional>

namespace compile {
namespace {

// One bed of a start page: its PAT line and select words (bit n selects
// needle code n).
struct StartBed {
    std::uint16_t patLine;
    std::uint16_t select1;
    std::uint16_t select0;
};

constexpr std::uint16_t kNoStep = 0x5555;

// What a start page does; a bed left out stays empty.
struct StartPage {
    std::optional<StartBed> front1 = std::nullopt;
    std::optional<StartBed> back1 = std::nullopt;
    std::uint32_t carriers1 = 0;
    std::optional<StartBed> front2 = std::nullopt;
    std::optional<StartBed> back2 = std::nullopt;
    std::uint32_t carriers2 = 0;
    std::uint16_t group = 0;
    std::uint16_t step = 0;
    std::uint32_t carriersOut = 0;
    std::uint32_t carriersIn = 0;
};

constexpr StartBed Bed(std::uint16_t line, std::uint16_t select1) {
    return {.patLine = line, .select1 = select1, .select0 = 0};
}

// System 1 knits a line with carrier 8: bringing it in, taking it out
// after the page, or neither.
constexpr StartPage Along(std::uint16_t line, std::uint16_t front, std::uint16_t back,
                          std::uint16_t group, std::uint16_t step) {
    return {.front1 = Bed(line, front),
            .back1 = Bed(line, back),
            .carriers1 = kCarrier8,
            .group = group,
            .step = step};
}
constexpr StartPage In(std::uint16_t line, std::uint16_t front, std::uint16_t back,
                       std::uint16_t group, std::uint16_t step) {
    StartPage page = Along(line, front, back, group, step);
    page.carriersIn = kCarrier8;
    return page;
}
constexpr StartPage Out(std::uint16_t line, std::uint16_t front, std::uint16_t back,
                        std::uint16_t group) {
    StartPage page = Along(line, front, back, group, kNoStep);
    page.carriersOut = kCarrier8;
    return page;
}
constexpr StartPage Idle(std::uint16_t group, std::uint16_t step) {
    return {.group = group, .step = step};
}
// Both systems on one line, carrier 8 coming in on system 2.
constexpr StartPage BothSystems(std::uint16_t line, std::uint16_t group) {
    return {.front1 = Bed(line, 4),
            .back1 = Bed(line, 8),
            .front2 = Bed(line, 20),
            .back2 = Bed(line, 40),
            .carriers2 = kCarrier8,
            .group = group,
            .step = 3,
            .carriersIn = kCarrier8};
}

constexpr std::array<StartPage, 22> kStartPages{{
    In(1, 32, 16, 1, 1),
    Out(1, 16, 32, 1),
    In(2, 32, 16, 2, 1),
    Out(2, 16, 32, 2),
    Idle(3, 1),
    Idle(3, 2),
    BothSystems(3, 3),
    Out(4, 16, 32, 3),
    In(5, 32, 16, 4, 1),
    Out(6, 32, 16, 4),
    In(7, 32, 16, 5, 1),
    Out(7, 16, 32, 5),
    In(8, 32, 16, 6, 1),
    Along(8, 16, 32, 6, 2),
    Along(9, 32, 0, 6, 3),
    Out(9, 0, 32, 6),
    Idle(7, 1),
    Idle(7, 2),
    BothSystems(10, 7),
    Out(11, 16, 32, 7),
    In(12, 16, 32, 8, 1),
    Out(12, 32, 16, 8),
}};

constexpr std::uint16_t kStartActionKind = 1;
constexpr std::uint16_t kStartDensity = 64;
constexpr std::uint16_t kStartValue = 24;

void SetStartBed(tagCntDataPage& page, int system, bool front, const std::optional<StartBed>& bed) {
    if (!bed) {
        return;
    }
    page.SetPatLine(system, front, bed->patLine);
    page.SetActionKind(system, front, kStartActionKind);
    page.SetCamCode(system, front, 0);
    page.SetSelectWord(system, front, 1, bed->select1);
    page.SetSelectWord(system, front, 0, bed->select0);
}

}  // namespace

void StartPages::EmitStartPages() {
    std::vector<std::uint8_t> plan(m_state.m_nPlanBytes, 0);
    const std::span<const std::uint8_t> bottomRow = m_state.Slot(KnitImageSlot).GetRowPtr(0);
    const std::size_t needles = std::min<std::size_t>(bottomRow.size(), m_state.m_nWidth);
    for (std::size_t needle = 0; needle < needles; ++needle) {
        SetNeedleCode(plan, needle, static_cast<std::uint8_t>(bottomRow[needle] & 0x0F));
    }
    EmitStartPatLines(plan);
    EmitStartPageTable();
}

void StartPages::EmitStartPatLines(std::span<const std::uint8_t> plan) {
    std::int32_t first = -1;
    std::int32_t last = -1;
    CCompileCore::GetPlanNeedleRange(plan, first, last);
    const std::size_t step = m_state.IsOptionSet(OptionField19) ? 2 : 1;
    for (auto sequence = kStartSequences.rbegin(); sequence != kStartSequences.rend(); ++sequence) {
        std::vector<std::uint8_t> line(m_state.m_nPlanBytes, 0);
        // A bottom row that codes no needle gives empty lines, so that the
        // start pages still name lines that exist.
        if (first >= 0) {
            const auto span = static_cast<std::size_t>(last - first + 1);
            std::size_t visited = 1;
            for (std::size_t position = 1; position <= span; position += step, ++visited) {
                SetNeedleCode(line, static_cast<std::size_t>(first) + position - 1,
                              sequence->codes[visited % sequence->period]);
            }
        }
        m_planner.EmitPlanCopy(line.data());
    }
}

void StartPages::EmitStartPageTable() {
    for (const StartPage& record : kStartPages) {
        m_pages.InitPage(m_pages.m_CurPage);
        SetStartBed(m_pages.m_CurPage, 1, true, record.front1);
        SetStartBed(m_pages.m_CurPage, 1, false, record.back1);
        SetStartBed(m_pages.m_CurPage, 2, true, record.front2);
        SetStartBed(m_pages.m_CurPage, 2, false, record.back2);
        m_pages.m_CurPage.SetYarnMask(1, record.carriers1);
        m_pages.m_CurPage.SetYarnMask(2, record.carriers2);
        m_pages.m_CurPage.SetDword(CntWord::CarriersOutDword, record.carriersOut);
        m_pages.m_CurPage.SetDword(CntWord::CarriersInDword, record.carriersIn);
        for (const int system : {1, 2}) {
            m_pages.m_CurPage.SetDensityNo(system, true, kStartDensity);
            m_pages.m_CurPage.SetDensityNo(system, false, kStartDensity);
        }
        for (const std::size_t word : {CntWord::MachineValue69, CntWord::MachineValue71,
                                       CntWord::MachineValue72, CntWord::MachineValue73}) {
            m_pages.m_CurPage.SetWord(word, kStartValue);
        }
        m_pages.CheckPackageRockingNeedle(m_pages.m_CurPage, 1, record.group, record.step);
        ++m_pages.m_nPageNo;
    }
}

}  // namespace compile
