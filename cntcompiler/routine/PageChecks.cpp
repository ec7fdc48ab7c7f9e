/*
 * Walks the finished CNT pages in file order and looks for two faults: needles that face each
 * other on a racked page and both act, and PAT line numbers that jump. The collision check decodes
 * each racked page and turns both bed halves of a system into needle masks through their PAT
 * lines. The jump check reads only the line numbers and carries the highest one from page to page.
 * Both stop at the first fault and answer nothing when they reach the end.
 */
#include "cntcompiler/routine/PageChecks.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace pellok::pagechecks {
namespace {

// The rocking board byte of a page racked to the right or left.
constexpr std::uint8_t RackedRightBoard = 0x81;
constexpr std::uint8_t RackedLeftBoard = 0xC1;
// Bit 15 of a selection word is no PAT code.
constexpr std::uint16_t CodeBits = 0x7FFF;
constexpr int LinesOnOnePage = 6;

// 1 where the needle's code is selected by the bed half.
std::vector<std::uint8_t> Selected(const cntfile::PatFileView& pat,
                                   const cntfile::tagPellokCntBedHalf& half) {
    // Stays all zero when the PAT line cannot be had, so such a bed half takes part in no
    // collision.
    std::vector<std::uint8_t> needles(pat.Width(), 0);
    const std::optional<cntfile::PatLine> line = pat.Line(half.patLine);
    if (!line) {
        return needles;
    }
    // A code in either word selects the needle: words 0x0002 and 0x0008 together select codes 1
    // and 3.
    const unsigned selection = (half.selectWord0 | half.selectWord1) & CodeBits;
    for (std::size_t x = 0; x < needles.size(); ++x) {
        // The needle's PAT code is the shift count, so the line must hold a code for each needle
        // of the width.
        needles[x] = static_cast<std::uint8_t>((selection >> (*line)[x]) & 1u);
    }
    return needles;
}

bool IsRacked(std::uint8_t rockingBoard) {
    return rockingBoard == RackedRightBoard || rockingBoard == RackedLeftBoard;
}

void Tell(const PageProgress& progress, std::size_t page) {
    // The default progress is an empty function, and calling that would throw.
    if (progress) {
        progress(page);
    }
}

}  // namespace

bool HasRackedPage(std::span<const std::uint8_t> cnt) {
    const std::size_t pages = cntfile::CntPagesOf(cnt);
    for (std::size_t index = 0; index < pages; ++index) {
        // Pages are counted from 0 but their blocks from 1, because block 0 is the file header.
        if (IsRacked(cntfile::PageRockingBoard(cntfile::CntBlockAt(cnt, index + 1)))) {
            return true;
        }
    }
    return false;
}

std::optional<Collision> FindNeedleCollision(std::span<const std::uint8_t> cnt,
                                             const cntfile::PatFileView& pat,
                                             const PageProgress& progress) {
    const int width = pat.Width();
    const std::size_t pages = cntfile::CntPagesOf(cnt);
    for (std::size_t index = 0; index < pages; ++index) {
        Tell(progress, index);
        const cntfile::CntRecordView bytes = cntfile::CntBlockAt(cnt, index + 1);
        // Tested on the raw block, so that pages without racking are not decoded.
        if (!IsRacked(cntfile::PageRockingBoard(bytes))) {
            continue;
        }
        const auto page = cntfile::tagPellokCntPage::FromBytes(bytes);
        // Racking to the left becomes a negative offset, which lets one formula serve both
        // directions.
        const int racking = page.rockingBoard == RackedLeftBoard ? -page.racking : page.racking;
        for (std::size_t slot = 0; slot < cntfile::PassSystems; ++slot) {
            const auto& system = page.systems[slot];
            if (system.front.patLine == 0 || system.back.patLine == 0) {
                continue;
            }
            const std::vector<std::uint8_t> back = Selected(pat, system.back);
            const std::vector<std::uint8_t> front = Selected(pat, system.front);
            // The bounds keep both j and j + racking within the width. With width 10, racking 3
            // tests front needles 0 to 6 against 3 to 9, and racking -3 tests 3 to 9 against 0 to
            // 6. A racking of the width or more leaves nothing to test.
            for (int j = std::max(0, -racking); j < std::min(width, width - racking); ++j) {
                if (front[static_cast<std::size_t>(j)] != 0 &&
                    back[static_cast<std::size_t>(j + racking)] != 0) {
                    return Collision{.row = page.knitRow[slot], .column = j + 1};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<int> FindPatLineJump(std::span<const std::uint8_t> cnt,
                                   const PageProgress& progress) {
    // 0 until a page with lines has been seen, so the first such page may start on any line.
    int previous = 0;
    const std::size_t pages = cntfile::CntPagesOf(cnt);
    for (std::size_t index = 0; index < pages; ++index) {
        Tell(progress, index);
        const cntfile::CntRecordView page = cntfile::CntBlockAt(cnt, index + 1);
        int lowest = std::numeric_limits<int>::max();
        int highest = 0;
        // PagePatLine is given systems from 1, unlike the slots from 0 in the collision check.
        for (std::size_t system = 1; system <= cntfile::PassSystems; ++system) {
            for (const bool back : {false, true}) {
                const int line = cntfile::PagePatLine(page, system, back);
                if (line != 0) {
                    lowest = std::min(lowest, line);
                    highest = std::max(highest, line);
                }
            }
        }
        if (highest == 0) {
            continue;
        }
        if (previous != 0 && lowest != previous && lowest != previous + 1) {
            return cntfile::PageKnitRow(page, 1);
        }
        if (highest > lowest + LinesOnOnePage) {
            return cntfile::PageKnitRow(page, 1);
        }
        previous = highest;
    }
    return std::nullopt;
}

}  // namespace pellok::pagechecks
