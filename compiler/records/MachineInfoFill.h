#pragma once

#include "compiler/records/PartBuffers.h"
#include "compiler/records/MachineCompileInfo.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <span>

namespace compile {

// Takes the CNT values of the machine compile information (record size, page
// count and the summary the CNT header holds) from the plain CNT part of
// slot 0, and the first three words of the plain PAT part of slot 1. A CNT
// part that starts with the compiler's header is read in the compiler's
// layout; any other is taken for a CNT file of the three-system compile
// program, with its 128-byte records.
VEK_EXPORT void FillFromCntAndPatHeaders(tagMachineCompileInfo& info,
                                         const tagHcdBufferInfo& parts);

// 1 when a page of a CNT file of the three-system compile program takes
// yarn out of work, works a nip or cuts, else 0.
VEK_EXPORT std::uint32_t CntMarksOf(std::span<const std::uint8_t> cntFile);

}  // namespace compile
