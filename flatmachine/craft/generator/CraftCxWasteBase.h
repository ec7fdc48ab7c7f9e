#pragma once

#include "flatmachine/craft/generator/CraftCxBottom.h"

#include <array>
#include <cstdint>

namespace velmar {

class CraftCxRun;

// The waste knitting at the bottom of a piece: alternating rows of the waste
// yarn into which every carrier the piece uses is brought, a few needles
// wide, before the ribbing starts.
class CraftCxWasteBase {
public:
    CraftCxWasteBase(CraftCxRun& run, CraftCxBottomState& bottom) : m_run(run), m_bottom(bottom) {}

    // False when a block found no room.
    bool Draw();

    // w, the width of the rows that bring a carrier in.
    static int NarrowWidth(int startNeedles);
    // The bit of a carrier's yarn colour in the set of carriers brought in.
    static std::uint32_t CarrierBit(int yarn);

private:
    enum class Width { Full, NarrowLeft, NarrowRight };
    struct Block {
        int rows = 1;
        Width width = Width::Full;
    };

    bool DrawStartRows();
    bool DrawPullBoardCarriers();
    bool DrawCarrierSection();
    bool DrawYarn2Carriers();
    bool DrawOtherCarriers();
    bool DrawCarrierPass();
    bool DrawRightEndCarriers(bool yarn7);
    void MarkSectionEnd();
    bool DrawSeparations();

    bool Fits(int rows) const;
    platform::Rect Rect(const Block& block) const;
    // Alternating rows with the carrier's base sections; after one row the
    // phase flips.
    bool Alternate(Block block, int yarn, bool first = true);
    bool CarrierRow(int yarn, Width width = Width::NarrowLeft);
    bool PatternRow(int yarn, Width width = Width::NarrowLeft, std::uint8_t front = 8);
    void SetBaseSections(int row, int yarn, int rows = 1) const;
    bool IsUsed(int yarn) const { return (m_bottom.used & CarrierBit(yarn)) != 0; }
    void Use(int yarn) { m_bottom.used |= CarrierBit(yarn); }
    // The other carriers asked for and not yet brought in, as bits 0 to 7.
    std::uint32_t OtherCarriers() const;
    int Setting(int key) const;

    CraftCxRun& m_run;
    CraftCxBottomState& m_bottom;
};

}  // namespace velmar
