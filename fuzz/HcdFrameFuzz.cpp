// The reader of a whole HCD file over any bytes: the frame checks, the
// directory with either way's key table, every part record it lists, and the
// full and single-part reads with their conversions. Whatever the bytes say,
// a read stays inside them.

#include "compiler/hcd/HcdFrame.h"
#include "compiler/hcd/HcdPartRecord.h"
#include "compiler/hcd/HcdRead.h"
#include "fuzz/FuzzTarget.h"

#include <span>

namespace {

using vekfuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const compile::HcdFrameCheck check = compile::CheckHcdFrame(file);
    require(check != compile::HcdFrameCheck::Valid || size >= compile::HcdMinimumFileSize);

    const std::optional<compile::HcdDirectoryAccess> access = compile::OpenHcdDirectory(file);
    if (!access) {
        return 0;
    }
    const compile::tagHcdDirectory& directory = access->directory;
    require(directory.entryCount >= 1 && directory.entryCount <= compile::HcdDirectoryEntrySlots);
    for (std::size_t k = 0; k < directory.entryCount; ++k) {
        compile::tagDataBufferInfo part;
        if (compile::ReadHcdPartRecord(file, access->keyBlock, directory.entries[k], part)) {
            require(part.length <= size && part.bytes().size() == part.length);
        } else {
            require(part.IsEmpty());
        }
    }
    for (const compile::HcdWorkPartForm form :
         {compile::HcdWorkPartForm::OlderLayout, compile::HcdWorkPartForm::Block}) {
        compile::tagHcdBufferInfo parts;
        compile::ReadHcdParts(file, parts, form);
    }
    for (std::uint16_t number = 1; number <= 13; ++number) {
        compile::tagDataBufferInfo part;
        if (!compile::ReadHcdPart(file, number, part)) {
            require(part.IsEmpty());
        }
    }
    return 0;
}
