#pragma once

#include "cntcompiler/engine/CarrierTravel.h"
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/FirstNeedleMemo.h"
#include "cntcompiler/engine/PatLineList.h"
#include "cntcompiler/engine/RowRequestChecks.h"
#include "platform/support/InPlaceList.h"

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

// Gives each selection code of a knitted line to a system of the pending
// pass: which system takes it, which masks and actions it sets, which yarn
// carriers knit it, and when the pending pass must be written so that the
// code starts the next one. Row colours hold one colour per needle; a needle
// beyond them counts as colour 0.
namespace pellok {

enum class [[nodiscard]] ArrangeResult{
    Placed,
    YarnError,        // the carriers cannot travel even after the fallback pages
    PageWriteFailed,  // the compile must stop
};

class YarnArrangement {
public:
    YarnArrangement(CompileState& state, RowRequestChecks& checks, CarrierTravel& carriers,
                    CntPageWriter& writer);

    // The codes a jacquard pass's two lines first hold at one needle; 0 for
    // a line whose code there appeared at an earlier needle.
    struct PairCodes {
        std::uint8_t front = 0;
        std::uint8_t back = 0;
    };
    // Each needle where either line holds a code for the first time, in
    // needle order: at most the fifteen codes of each line.
    using PairCodeList = platform::InPlaceList<PairCodes, 2 * 15>;

    // What the arrangement reads of a jacquard pass's two lines, worked out
    // once for lines that a pass keeps for the rows after it.
    struct LinePairFacts {
        std::uint8_t flags = 0;  // whether they hold a code, knit on both beds, cross
        PairCodeList codes;
    };
    // The facts of the first `width` needles of two packed lines.
    static LinePairFacts FactsOf(std::span<const std::uint8_t> frontLine,
                                 std::span<const std::uint8_t> backLine, int width);

    // The arrangement of a jacquard colour pass of lines with the `facts`:
    // its front line `lineNumber` and back line `lineNumber + 1` go to one
    // system, knitted by the carriers of `carrierByte` (low nibble the
    // carrier, high nibble its doubling carrier). Only `preferredSystem`
    // (1 to 3) may take them unless SPEEDOPTIMIZATION lets every system try.
    // Lines without a code still take a free system, without masks or yarn.
    ArrangeResult ArrangeLinePair(int preferredSystem, int carrierByte, const LinePairFacts& facts,
                                  int lineNumber);

    // The arrangement of one knit line. `carrier` (low 4 bits) is the carrier
    // to knit with, 0 for the row's carrier history. With `placeEmpty` a line
    // without any knitting still takes a free system.
    ArrangeResult ArrangeKnitLine(bool placeEmpty, std::span<const std::uint8_t> rowColours,
                                  int width, std::span<const std::uint8_t> line, int lineNumber,
                                  int carrier, std::uint8_t tagA, std::uint8_t tagB);

    // What an intarsia line's coder gave the needles below the line's width,
    // noted as it coded them run by run, so that the line is not read again:
    // each code other than 0 once, with the first needle that holds it, in
    // needle order, and the acting colours that took a code other than 0.
    class IntarsiaCodes {
    public:
        PatLineList::FirstNeedleList firstNeedles;

        void AddCodedColour(std::uint8_t colour) {
            m_coded[colour / WordBits] |= std::uint64_t{1} << (colour % WordBits);
        }
        // Calls visit(colour) for each coded colour, in colour order.
        template <class Visit>
        void ForEachCodedColour(Visit&& visit) const {
            for (std::size_t word = 0; word < m_coded.size(); ++word) {
                for (std::uint64_t bits = m_coded[word]; bits != 0; bits &= bits - 1) {
                    visit(static_cast<std::uint8_t>(WordBits * word +
                                                    static_cast<unsigned>(std::countr_zero(bits))));
                }
            }
        }

    private:
        static constexpr std::size_t WordBits = 64;
        std::array<std::uint64_t, 256 / WordBits> m_coded{};
    };

    // The arrangements of an intarsia area's line, line `lineNumber` coded as
    // `codes` says. The carriers of `carrierByte` (both nibbles) travel whole
    // or not at all, and a line that no system of the pending pass takes
    // starts the next one. ArrangeLineWithStops gives the pass the 40-byte
    // `yarnStops` block.
    ArrangeResult ArrangeLineWithStops(std::span<const std::uint8_t> yarnStops, int carrierByte,
                                       std::span<const std::uint8_t> rowColours, int width,
                                       const IntarsiaCodes& codes, int lineNumber);
    ArrangeResult ArrangeTaggedLine(int carrierByte, std::span<const std::uint8_t> rowColours,
                                    int width, const IntarsiaCodes& codes, int lineNumber,
                                    std::uint8_t tagB);

    // The line of one pass that every carrier of `carriers` knits, each in
    // its own stretch as `yarnStops` (40 bytes) tells: systems 1 and 2 may
    // take it, the carriers are not tested, and afterwards each stands on
    // its other side. A line that neither system of the pending pass can
    // take starts the next pass; YarnError when not even that one can.
    ArrangeResult ArrangeCarrierListLine(std::span<const std::uint8_t> yarnStops,
                                         std::span<const std::uint8_t> carriers,
                                         std::span<const std::uint8_t> rowColours, int width,
                                         const IntarsiaCodes& codes, int lineNumber);

    // Fills the free systems with `lineNumber` (0 reads as 1) and closes the
    // pass as a filler pass. False when a page write failed.
    bool FillIdleSystems(int lineNumber);

    // Closes a racked pass and a pass using system 2. With `check`, answers
    // whether system 1 transferred (its page then written); nothing when a
    // page write failed.
    std::optional<bool> CloseRackingPass(bool check);

    // Writes a racked pass and any pass holding a line. False when a page
    // write failed.
    bool FlushPendingPages();

private:
    struct Code {
        std::uint8_t code = 0;
        const tagCntColorAction* action = nullptr;
    };

    // What the knitting colours of a line select, over its first `width` needles.
    struct LineSummary {
        std::uint8_t frontMax = 0;
        std::uint8_t backMax = 0;
        std::uint16_t frontCodes = 0;
        std::uint16_t backCodes = 0;
        bool cross = false;  // a coded needle knits or tucks on both beds
        bool coded = false;  // a coded needle acts on a bed
    };

    static PairCodeList FirstPairCodes(std::span<const std::uint8_t> frontLine,
                                       std::span<const std::uint8_t> backLine, int width);

    // How one of the intarsia members places its line.
    struct IntarsiaLine {
        std::span<const std::uint8_t> rowColours;
        int width = 0;
        const IntarsiaCodes* codes = nullptr;
        int lineNumber = 0;
        int systems = 3;            // tried from system 1
        std::uint8_t yarnMask = 0;  // of every system the line takes
        // Moves the line's carriers into the pass; empty for a carrier list.
        std::function<bool()> travel;
        std::optional<std::uint8_t> tagB;
        // After the walk over a coded line: the pass's yarn stops, and the
        // carriers that then stand on their other side.
        std::optional<std::span<const std::uint8_t>> yarnStops;
        std::span<const std::uint8_t> turnedCarriers;
    };
    // What an intarsia line's knitting codes do together.
    struct IntarsiaSummary {
        bool bothKnit = false;  // a coded needle knits on both beds
        bool crossing = false;  // a coded needle knits or tucks on both beds
        bool coded = false;
        bool exempt = false;  // a crossing line's rows may cross transfers
    };
    // The line of an area knitted by the two carriers of `carrierByte`.
    IntarsiaLine CarrierPairLine(int carrierByte, std::span<const std::uint8_t> rowColours,
                                 int width, const IntarsiaCodes& codes, int lineNumber);
    ArrangeResult ArrangeIntarsiaLine(const IntarsiaLine& request);
    IntarsiaSummary SummariseIntarsia(const IntarsiaLine& request) const;
    // Merges the code into the system holding the line, or gives the line
    // to a free system of the pending pass; false when no system may.
    bool TryPlaceIntarsiaCode(const IntarsiaLine& request, const Code& code,
                              const IntarsiaSummary& summary);
    bool IntarsiaFits(int system, const IntarsiaSummary& summary);
    void TakeIntarsia(int system, const IntarsiaLine& request, const Code& code,
                      const IntarsiaSummary& summary);
    void MergeIntarsia(int system, const IntarsiaLine& request, const Code& code,
                       const IntarsiaSummary& summary);
    void FinishIntarsiaPass(const IntarsiaLine& request);

    tagCntSystemEntry& System(int system);
    bool HoldsTransfer(int system);
    void Merge(int system, const Code& code);
    void MergePair(int system, const PairCodes& codes);
    // Gives the pair's lines and yarn to `system`, then its codes.
    void TakeForPair(int system, const PairCodes& codes, int lineNumber, int carrierByte);
    // Whether `system` may join the pending pass with a jacquard pair; a
    // `crossing` pair keeps out of a pass whose other systems transfer.
    bool PairFits(int system, int preferredSystem, bool crossing, bool exempt);
    // Writes the pending pass and lets the carriers `travel` in the next one;
    // when they cannot, writes that pass too and tries once more.
    ArrangeResult TravelOnNextPages(const std::function<bool()>& travel);
    // The lines of a pass without knitting go to the first free system.
    bool PlaceEmptyLines(int frontLine, int backLine);
    bool Write();
    void FillSystem(int system, int frontLine, int backLine);

    LineSummary Summarise(std::span<const std::uint8_t> rowColours,
                          std::span<const std::uint8_t> line, int width) const;
    const tagCntColorAction& ActionAt(std::span<const std::uint8_t> rowColours, int needle) const;
    static std::uint8_t YarnMask(int carrierByte);

    CompileState& m_state;
    RowRequestChecks& m_checks;
    CarrierTravel& m_carriers;
    CntPageWriter& m_writer;
    FirstNeedleMemo m_firstNeedles;
};

}  // namespace pellok
