#pragma once

#include "compiler/records/YarnExpand.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>

namespace velmar {

// Where a carrier waits before its first row.
enum YarnPosition : std::uint8_t { YarnNotUsed = 0, YarnLeft = 1, YarnRight = 2 };

// The yarn settings of one flat machine: where each carrier starts, the
// setting record of each carrier, and the yarn-expand table that the yarns
// of the pattern's rows give. A document stores the first two; the compile
// program reads them from the .YSY side file.
// The fields keep the names they had as members of CVelmarType.
struct MachineYarns {
    static constexpr int kYarnPositions = 128;
    static constexpr std::size_t kYarnRecords = 32;
    static constexpr std::size_t kYarnRecordBytes = 1024;
    using YarnRecord = std::array<std::uint8_t, kYarnRecordBytes>;

    // The .YSY file: carrier positions 0 to 15, then the head of each yarn
    // record in turn, the only part the compile program reads.
    QByteArray YsyFile() const;

    // One YarnPosition a carrier.
    std::array<std::uint8_t, kYarnPositions> m_yarnPos{};
    std::array<YarnRecord, kYarnRecords> m_yarnSettings{};
    compile::tagYarnExpand m_yarnExpand;
    // True when no yarn colour above 8 is marked used.
    bool m_bYarnExpandPlain = true;
};

}  // namespace velmar
