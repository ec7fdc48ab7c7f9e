/*
 * Restores the machine record's defaults while carrying its document tables across the reset.
 */
#include "compiler/records/MachineCompileInfo.h"

#include <utility>

namespace compile {

void tagMachineCompileInfo::Reset() {
    std::array<std::uint8_t, 512> tables = documentTables;
    *this = tagMachineCompileInfo{};
    documentTables = std::move(tables);
}

}  // namespace compile
