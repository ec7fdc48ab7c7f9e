/*
 * Decides by two constants whether an expanded document can be written: 0x108 is below 0x205, so
 * the answer is false and the archive stays untouched whatever is passed in.
 */
#include "compiler/document/PatternDocumentWriter.h"

#include <cstdint>

namespace compile {
namespace {

constexpr std::uint32_t kExpandedDocumentVersion = 0x108;
constexpr std::uint32_t kFirstWrittenVersion = 0x205;

}  // namespace

bool WritePatternDocument(platform::ArchiveWriter& /*archive*/,
                          const tagHcdBufferInfo& /*documentSet*/,
                          const tagMachineCompileInfo& /*info*/,
                          const tagCompileDocument& /*document*/) {
    return kExpandedDocumentVersion >= kFirstWrittenVersion;
}

}  // namespace compile
