// The version list reader over any bytes: it reads a list or throws, and
// what it read is written and read back unchanged.

#include "utility/updates/UpdateFileList.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

namespace {

using vekfuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    handykit::UpdateFileList list;
    try {
        handykit::ReadFileListFromBuffer(0, vekfuzz::inputBytes(data, size), list);
    } catch (const platform::ArchiveError&) {
        return 0;
    }
    // Every record came from the input: eight fields of at least one byte each.
    require(list.size() <= size / 8);

    handykit::UpdateFileList again;
    handykit::ReadFileListFromBuffer(0, handykit::WriteFileList(u"list"_qs, list), again);
    require(again == list);
    return 0;
}
