// The SET part of the machine file set.

#include "compiler/core/ClosingStages.h"
#include "compiler/core/CompileCore.h"
#include "compiler/errors/CompileErrors.h"
#include "compiler/errors/CompileException.h"

namespace compile {
namespace {

constexpr std::uint32_t kMaxWidth = 0xFFFF;
constexpr std::uint32_t kSetPartBytes = 8192;
// The head: part kind 19, version 1, the pattern width at byte 3 and a
// 1 at byte 5. The records behind it start zeroed; no stage fills them.
constexpr std::uint8_t kSetKind = 19;
constexpr std::uint8_t kSetVersion = 1;
constexpr std::uint32_t kWidthByte = 3;
constexpr std::uint32_t kFlagByte = 5;

}  // namespace

void ClosingStages::InitSetPart() {
    if (m_state.m_nWidth > kMaxWidth) {
        throw CCompileException(kErrorLimit, {kMaxWidth});
    }
    tagDataBufferInfo part;
    if (!part.Alloc(kSetPartBytes)) {
        throw CCompileException(kErrorOutOfMemory);
    }
    part.SetByte(0, kSetKind);
    part.SetByte(1, kSetVersion);
    part.SetByte(kWidthByte, static_cast<std::uint8_t>(m_state.m_nWidth & 0xFF));
    part.SetByte(kWidthByte + 1, static_cast<std::uint8_t>(m_state.m_nWidth >> 8 & 0xFF));
    part.SetByte(kFlagByte, 1);
    m_state.m_pHcdBuffers->parts[SetPartSlot] = std::move(part);
}

}  // namespace compile
