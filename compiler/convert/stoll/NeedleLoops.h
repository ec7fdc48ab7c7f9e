#pragma once

#include "compiler/convert/stoll/CntDataPage2.h"
#include "compiler/convert/stoll/JacquardMap.h"
#include "compiler/convert/stoll/StollTicks.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>
#include <vector>

// Which needles of the two beds hold a loop, followed page by page through
// a program, so that the carrier pass knows how wide the fabric is. The
// model is as wide as the jacquard rows; what would land outside them is
// dropped.
namespace compile::stoll {

// What one knitting system does on one page, as the loop model reads it.
struct SystemPass {
    struct Bed {
        std::uint16_t Kind = 0;
        std::uint16_t Cam = 0;
        std::uint16_t Select = 0;
        std::uint16_t PatLine = 0;
    };

    int PageNo = 0;  // 1-based, in the pages as the program made them
    std::uint32_t SystemYarnMask = 0;
    Bed Front;
    Bed Back;
    // The system's needle positions among the page's first 20.
    std::vector<tagStollTick> Ticks;
};

VEK_EXPORT SystemPass BuildSystemPass(const tagCntDataPage2& page, int system, int pageNo);

// The needles a carrier walks in a pass.
struct tagRange {
    int CarrierNo = 0;
    int FirstNeedle = 0;
    int LastNeedle = 0;

    friend bool operator==(const tagRange&, const tagRange&) = default;
};

// Each start position with the first end position of its carrier after it;
// a pass without positions walks the whole width.
VEK_EXPORT std::vector<tagRange> RangesOf(const SystemPass& pass, int width);

// The first and last needle holding a loop on either bed; first is the
// width + 1 and last 0 when no needle holds one.
struct LoopSpan {
    int first = 0;
    int last = 0;
};

class VEK_EXPORT NeedleLoopModel {
public:
    // Both beds of `width` needles, empty.
    explicit NeedleLoopModel(int width);

    int Width() const { return static_cast<int>(m_front.size()); }

    // The loops the pass makes, moves and drops over the needles of
    // `ranges` selected in their pattern lines of `map`. A loop handed from
    // front needle n goes to back needle n - offset, and from back n to
    // front n + offset.
    void ApplyPass(const SystemPass& pass, std::span<const tagRange> ranges, int offset,
                   const JacquardMap& map);

    LoopSpan Span() const;

    // Whether needle `needle` (1-based) holds a loop; false off the bed.
    bool HasLoop(bool front, int needle) const;
    // Sets or clears a loop; a needle off the bed is left alone.
    void SetLoop(bool front, int needle, bool loop);

private:
    void ApplyBed(bool front, const SystemPass& pass, int needle, int offset,
                  std::span<const std::uint8_t> row);

    std::vector<std::uint8_t> m_front;
    std::vector<std::uint8_t> m_back;
};

// The needle distance a page's racking moves loops between the beds.
VEK_EXPORT int RackingOffsetOf(const tagCntDataPage2& page);

}  // namespace compile::stoll
