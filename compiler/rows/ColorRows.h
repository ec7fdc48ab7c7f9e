#pragma once

// Owns the yarn sequence of the n-colour rows, the set-up of the last one and its repeat count.
// The row handler calls CompileRowColors; the marker rows count their runs with the same count.

#include "compiler/core/ColorPasses.h"
#include "compiler/core/CoreState.h"
#include "compiler/core/KnitRowPlanner.h"
#include "compiler/core/PageList.h"
#include "compiler/core/PassFrames.h"
#include "compiler/core/StitchPasses.h"
#include "compiler/core/YarnArrayEntry.h"
#include "compiler/core/YarnTables.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace compile {

class VEK_EXPORT ColorRows {
public:
    // `core` holds the row, its pass colours, the yarns and the pages.
    ColorRows(CoreState& state, PageList& pages, YarnTables& yarns, KnitRowPlanner& planner,
              StitchPasses& stitches, ColorPasses& colorPasses, PassFrames& frames)
        : m_state(state),
          m_pages(pages),
          m_yarns(yarns),
          m_planner(planner),
          m_stitches(stitches),
          m_colorPasses(colorPasses),
          m_frames(frames) {}
    ColorRows(const ColorRows&) = delete;
    ColorRows& operator=(const ColorRows&) = delete;

    // Knits a jacquard row of weave mode 21 to 71: a pass for each of its
    // colours, with the yarn and system of its sequence entry, from the
    // row's yarn page (function line 14 item 3); rows of one set-up walk
    // on through the sequence. Throws 23 for a yarn page above 32, 25 when
    // the sequence holds no colour or names one above 19, and what the
    // passes throw.
    void CompileRowColors();
    // The colours of a row of weave mode `weaveMode`: 2 to 6 for 21 to 61,
    // the distinct colours of the intarsia row `row` for 71. Throws 43 for
    // another weave mode, or a row of 71 with fewer than 2 or more than 20.
    int CountRowColors(std::uint8_t weaveMode, std::uint32_t row) const;
    // Yarn page `page` (1 to 32) of the YSY part, its system groups in the
    // machine's order: reversed on every even line, those of systems the
    // machine lacks cleared.
    std::array<std::uint8_t, 1024> LoadYarnPage(std::uint8_t page) const;
    // Builds the yarn sequence of yarn page `page` for row `row` (nothing
    // for page 0): each entry {system, colour, yarn, partner}, weave mode 71
    // taking only the colours of the intarsia row; the pairs after the
    // {9, 9} mark give partners. True only for weave mode 71 when the
    // sequence changed. Throws 23 for an entry with one of colour and yarn
    // colour 0, 24 for a pair on two sides, 17 for no yarn colour.
    bool LoadYarnSequence(std::uint8_t weaveMode, std::uint32_t row, std::uint8_t page);
    // Loads the current row's sequence, restarting it when it changed or
    // when the kept index lies past it, and counts the rows of one set-up.
    // Throws 16 for an empty sequence.
    void ResetYarnSequence();
    const std::array<tagYarnArrayEntry, 256>& YarnSequence() const { return m_YarnSequence; }
    std::uint16_t YarnSequenceCount() const { return m_nYarnSequenceCount; }
    std::uint16_t& YarnSequenceIndex() { return m_nYarnSequenceIndex; }
    std::uint32_t RepeatCount() const { return m_nRepeatCount; }
    void SetColorRowState(std::uint8_t weaveMode3, std::uint8_t prevWeaveMode,
                          std::uint8_t prevWeaveMode2) {
        m_nWeaveMode3 = weaveMode3;
        m_nPrevWeaveMode = prevWeaveMode;
        m_nPrevWeaveMode2 = prevWeaveMode2;
    }

private:
    // The marker rows count their runs with the set-up and repeat count.
    friend class MarkerRows;

    void ChooseRowColors(int colours, bool sameSetUp);
    void KnitRowColors(int colours);
    void KnitSeparatorPass(std::uint8_t separatorMode, std::span<const std::uint8_t> intarsia,
                           const tagYarnArrayEntry& entry, std::uint16_t flags);
    // The pair of yarns of a yarn page entry after the separator pair;
    // throws 24 for yarns on opposite sides.
    void PairSideBySideYarns(std::uint8_t colour, std::uint8_t yarnColour);

    CoreState& m_state;
    PageList& m_pages;
    YarnTables& m_yarns;
    KnitRowPlanner& m_planner;
    StitchPasses& m_stitches;
    ColorPasses& m_colorPasses;
    PassFrames& m_frames;
    // Kept from row to row: the yarn page of the row, the set-up of the last
    // n-colour row, and the sequence walked on across rows of one set-up.
    std::uint8_t m_nWeaveMode3 = 0;
    std::uint8_t m_nPrevWeaveMode = 0;
    std::uint8_t m_nPrevWeaveMode2 = 0;
    std::uint8_t m_nPrevWeaveMode3 = 0;
    std::array<tagYarnArrayEntry, 256> m_YarnSequence{};
    std::uint16_t m_nYarnSequenceCount = 0;
    std::uint16_t m_nYarnSequenceIndex = 0;
    std::uint32_t m_nRepeatCount = 0;
    std::uint8_t m_nSeparatorToggle = 0;
    // The colours and yarns a row took from the sequence, and the slot of
    // each colour (below 20) among the row's steps.
    struct RowColorLists {
        std::array<std::uint8_t, 20> colours{};
        std::array<std::uint8_t, 20> yarns{};
        std::array<std::uint8_t, 20> colourSlots{};
        std::size_t count = 0;
    };
    RowColorLists m_RowColors;
};

}  // namespace compile
