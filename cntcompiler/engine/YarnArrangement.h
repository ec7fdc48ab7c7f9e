#pragma once

#include "cntcompiler/engine/CarrierTravel.h"
#include "cntcompiler/engine/CntPageWriter.h"
#include "cntcompiler/engine/CompileState.h"
#include "cntcompiler/engine/RowRequestChecks.h"

#include <cstdint>
#include <optional>
#include <span>

// Gives each selection code of a knitted line to a system of the pending
// pass: which system takes it, which masks and actions it sets, which yarn
// carriers knit it, and when the pending pass must be written so that the
// code starts the next one. Row colours hold one colour per needle; a needle
// beyond them counts as colour 0.
namespace pellok {

enum class ArrangeResult {
    Placed,
    YarnError,        // the carriers cannot travel even after the fallback pages
    PageWriteFailed,  // the compile must stop
};

class YarnArrangement {
public:
    YarnArrangement(CompileState& state, RowRequestChecks& checks, CarrierTravel& carriers,
                    CntPageWriter& writer);

    // The arrangement of one knit line. `carrier` (low 4 bits) is the carrier
    // to knit with, 0 for the row's carrier history. With `placeEmpty` a line
    // without any knitting still takes a free system.
    ArrangeResult ArrangeKnitLine(bool placeEmpty, std::span<const std::uint8_t> rowColours,
                                  int width, std::span<const std::uint8_t> line, int lineNumber,
                                  int carrier, std::uint8_t tagA, std::uint8_t tagB);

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

    tagCntSystemEntry& System(int system);
    bool HoldsTransfer(int system);
    void Merge(int system, const Code& code);
    bool PlaceEmptyLine(int lineNumber);
    bool Write();
    void FillSystem(int system, int lineNumber);

    LineSummary Summarise(std::span<const std::uint8_t> rowColours,
                          std::span<const std::uint8_t> line, int width) const;
    const tagCntColorAction& ActionAt(std::span<const std::uint8_t> rowColours, int needle) const;
    static std::uint8_t YarnMask(int carrierByte);

    CompileState& m_state;
    RowRequestChecks& m_checks;
    CarrierTravel& m_carriers;
    CntPageWriter& m_writer;
};

}  // namespace pellok
