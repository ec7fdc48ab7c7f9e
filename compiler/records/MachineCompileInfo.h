#pragma once

#include "compiler/records/BuoyancyLineArea.h"
#include "compiler/records/GlovesChain.h"
#include "platform/support/Export.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace compile {

// What a compile knows of the machine (filled by the plug-in from its machine
// record) and of the CNT and PAT parts it made (filled from their headers);
// the HCD header is built from it. Each member says its field number.
struct VEK_EXPORT tagMachineCompileInfo {
    std::uint32_t field0 = 0;
    // 1: some page of a CNT file takes yarn out, works a nip or cuts.
    std::uint32_t cntMarks = 0;
    std::uint32_t field2 = 2;
    std::uint32_t machineValue3 = 0;
    // 4: the machine gauge the gloves expressions use as [INCH].
    std::uint32_t inch = 0;
    std::uint32_t machineValue5 = 0;
    std::uint32_t machineValue6 = 0;
    std::uint32_t knittingSystems = 0;  // 7: 1 to 4
    std::uint32_t machineValue8 = 0;
    std::uint32_t glovesMachine = 0;  // 9
    std::array<std::uint32_t, 6> machineValues10To15{};
    QString machineText;  // 16
    // 17: the size the HCD thumbnail is fitted into.
    std::uint16_t thumbnailHeight = 0;
    std::uint16_t thumbnailWidth = 0;
    std::uint32_t factoryId = 0;      // 18
    std::uint32_t machineId = 0;      // 19
    std::uint32_t headerValue20 = 0;  // 20
    // 21-25: factory name, machine name and three further texts; they
    // become the five texts of the HCD header.
    std::array<QString, 5> texts;
    std::uint32_t cntMachineValue8 = 0;  // 26: CNT header dword 8
    std::uint32_t cntMachineValue9 = 0;  // 27: CNT header dword 9
    // 28-155: four 128-byte tables of the pattern document. Reset keeps them.
    std::array<std::uint8_t, 512> documentTables{};
    std::uint32_t cntRecordSize = 0;                 // 156
    std::uint32_t cntCarriersInUse = 0;              // 157: CNT header dword 5
    std::uint32_t cntEmptyPages = 0;                 // 158: dword 4
    std::uint32_t cntOddPageCarriers = 0;            // 159: dword 6
    std::uint32_t cntEvenPageCarriers = 0;           // 160: dword 7
    std::uint32_t cntPageCount = 0;                  // 161: dword 3
    std::uint32_t cntDword12 = 0;                    // 162
    std::uint32_t cntSimplePages = 1;                // 163: dword 15
    std::array<std::uint32_t, 3> patWords{};         // 164-166: PAT words 0, 1 and 2
    std::uint32_t cntNeedleSpan = 0;                 // 167: dword 14
    std::uint32_t cntFirstNeedle = 0;                // 168: dword 11
    std::uint32_t cntPatternWidth = 0;               // 169: dword 22
    std::uint32_t cntUserRows = 0;                   // 170: dword 23
    std::vector<tagBuoyancyLineArea> buoyancyAreas;  // 171
    std::vector<tagGlovesChainStep> glovesChain;     // 178
    std::uint32_t field185 = 0;

    // Every field back to the value above, both lists emptied, except the
    // document tables.
    void Reset();
};

}  // namespace compile
