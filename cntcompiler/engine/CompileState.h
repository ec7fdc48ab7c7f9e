#pragma once

#include "cntcompiler/CompileSettings.h"
#include "cntcompiler/engine/ColourActions.h"
#include "cntcompiler/engine/RowRequest.h"
#include "cntcompiler/routine/PackedBitmap.h"
#include "cntformat/CntBytes.h"
#include "cntformat/CntRecords.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QIODevice;

// Everything one compile shares between its driver, its builders and the
// page writer, alive from the start of the compile to its end.
namespace pellok {

inline constexpr std::size_t CarrierCount = 16;
inline constexpr std::size_t UserMicroRowBytes = 112;
// The systems of a pass, numbered 1 to SystemCount.
inline constexpr int SystemCount = static_cast<int>(cntfile::PassSystems);

// What the page writer counts for the summary and the closing warnings.
struct WriterCounters {
    int pagesWritten = 0;
    int emptySystemSlots = 0;
    std::uint8_t carriersNotTakenOut = 0;  // bit i: carrier i + 1
    int clampUsed = 0;
    int quarterRackingUsed = 0;
    int ytxRecordsWritten = 0;
    int lastExpandRow = 0;
    int firstClampRow = 0;
    int yarnStopEntryCount = 0;  // the driver's count for the next page
};

struct CompileState {
    CompileState(const CompileSettings& compileSettings, bool brand)
        : settings(compileSettings),
          brandMode(brand),
          colourActions(InitColorActions(compileSettings.tuckConnection)) {}

    const CompileSettings& settings;
    bool brandMode;
    // Fixed for the compile: builders work out their tables from it once.
    ColourActionTable colourActions;

    const PackedBitmap* knitBitmap = nullptr;
    const PackedBitmap* optionBitmap = nullptr;
    std::uint32_t usedWidth = 0;

    int currentRow = 0;  // 0-based knit-bitmap row being compiled
    int hiddenRows = 0;  // expanded rows met so far; shown rows leave them out

    // While a row's user micro is expanded: non-zero, with its current row.
    std::uint8_t overrideSwitch = 0;
    std::array<std::uint8_t, UserMicroRowBytes> overrideRecord{};

    // The row's system arrangement (option column 65): non-zero lets only
    // system 1 take new lines.
    int arrangementFlag = 0;

    tagCntRowRequest rowRequest;
    // The last page written, in system order, from which the next one starts.
    cntfile::tagPellokCntPage pageImage;

    std::array<std::uint8_t, CarrierCount> carrierSide{};       // 'L', 'R' or 0 per carrier
    std::array<std::uint8_t, CarrierCount> carrierStartSide{};  // as the compile found them
    // The carrier byte the last side test looked at: high carrier x 16 + low carrier.
    int currentCarrierPair = 0;
    // The row's carrier pairs (first carrier x 256 + second), newest first.
    std::array<int, 3> carrierHistory{};

    // The shown number of the first intarsia row whose stitches on a needle
    // without a carrier no pass knitted, for the warning after the last row.
    std::optional<int> firstRowOfStitchesWithoutCarrier;

    int patLineCount = 0;
    int pageNumber = 1;  // of the next page; odd pages run left to right
    WriterCounters writer;
    // One per option-bitmap row: set while the row's clamp, expand and
    // scissor events have not reached a page yet.
    std::vector<std::uint8_t> rowEventFlags;

    // Open while the compile writes pages: CNT body, YTX records and PAT lines.
    QIODevice* cntFile = nullptr;
    QIODevice* ytxFile = nullptr;
    QIODevice* patFile = nullptr;

    int ShownRow(int row) const { return row - hiddenRows + 1; }

    // Names the current row in a system of the pending pass.
    void StampRows(tagCntSystemEntry& entry) const {
        entry.shownRow = SaturatedWord(currentRow - hiddenRows);
        entry.sourceRow = SaturatedWord(currentRow);
    }
};

}  // namespace pellok
