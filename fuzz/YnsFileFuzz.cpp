// The yarn settings file reader over any bytes: it either reads every page it
// takes or changes nothing, and the pages it read come back from a file
// written of them.

#include "flatmachine/yarn/YnsFile.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <vector>

namespace {

using vekfuzz::require;

constexpr std::size_t kDialogPages = 32;
constexpr std::uint8_t kUntouched = 0x5A;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<velmar::YarnPage> pages(kDialogPages);
    for (velmar::YarnPage& page : pages) {
        page.fill(kUntouched);
    }
    const std::vector<velmar::YarnPage> before = pages;
    const velmar::YnsReadStatus status =
        velmar::ReadYnsFile(vekfuzz::inputBytes(data, size), pages);
    if (status != velmar::YnsReadStatus::Read) {
        require(pages == before);
        return 0;
    }
    for (const velmar::YarnPage& page : pages) {
        for (std::size_t at = velmar::kYarnPageUsedBytes; at < page.size(); ++at) {
            require(page[at] == kUntouched);
        }
    }
    std::vector<velmar::YarnPage> again(kDialogPages);
    require(velmar::ReadYnsFile(velmar::YnsFileBytes(pages), again) == velmar::YnsReadStatus::Read);
    for (std::size_t page = 0; page < kDialogPages; ++page) {
        require(std::equal(again[page].begin(), again[page].begin() + velmar::kYarnPageUsedBytes,
                           pages[page].begin()));
    }
    return 0;
}
