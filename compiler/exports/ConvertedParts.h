#pragma once

#include "compiler/hcd/HcdFileRecords.h"
#include "compiler/records/MachineCompileInfo.h"
#include "platform/support/Export.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

// Packing the parts a foreign-format converter made into an HCD file.
namespace compile {

struct ConvertedPart {
    std::size_t slot;
    std::span<const std::uint8_t> bytes;
};

// Writes `parts` (the CNT part in slot 0, the PAT part in slot 1) as the
// HCD file `hcdPath` for a machine of `systems` knitting systems; `info`
// is filled from the CNT and PAT headers on the way. False when a part
// cannot be copied or compressed, or the file cannot be built.
VEK_EXPORT bool WriteConvertedHcd(const QString& hcdPath,
                                  std::initializer_list<ConvertedPart> parts,
                                  tagMachineCompileInfo& info, const tagBuildHcdInfo& build,
                                  int systems);

}  // namespace compile
