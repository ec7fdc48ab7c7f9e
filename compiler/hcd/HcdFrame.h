#pragma once

#include "compiler/hcd/HcdKeySteps.h"
#include "compiler/hcd/HcdRecords.h"
#include "platform/support/Export.h"

#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

// The frame of a whole HCD file held in memory: what a reader checks before it
// trusts any part, and the directory that leads to the parts. Every size,
// count and offset read from the file is bounded by the file's bytes before
// it is used.
namespace compile {

// A path longer than 4 characters ending in ".HCD" in any case.
VEK_EXPORT bool HasHcdSuffix(QStringView path);

enum class HcdFrameCheck {
    Valid,
    TooShort,        // smaller than header and directory
    LengthMismatch,  // neither header length field gives the file's length
    BadMagic,
    BadFileSum,
};

// The checks a reader makes of the whole file, in order: its length, the
// header's length fields (either one suffices), the magic and the file sum.
// The header sum and the version are not checked.
VEK_EXPORT HcdFrameCheck CheckHcdFrame(std::span<const std::uint8_t> file);

// Stores the word sum of all bytes but the last 4 into the last 4. A span
// shorter than 4 bytes is left alone.
VEK_EXPORT void StoreHcdFileSum(std::span<std::uint8_t> file);

// The header of a file of at least HcdHeaderSize bytes.
VEK_EXPORT std::optional<tagHcdHeader> ReadHcdHeader(std::span<const std::uint8_t> file);

// The directory in its file form: encoded, summed and scrambled with the
// default variant from start index 0.
VEK_EXPORT HcdDirectoryBytes PackHcdDirectory(const tagHcdDirectory& directory,
                                              const HcdKeyBlock& keyBlock);

struct HcdDirectoryAccess {
    HcdKeyBlock keyBlock;
    HcdKeyWay way;
    tagHcdDirectory directory;
};

// The file's key block and directory. The key block of the first way is
// tried first; when the directory's count is not 1-32 or its sum fails with
// it, the key block of the second way is tried. Nothing when both fail or the
// file is too short to hold a directory.
VEK_EXPORT std::optional<HcdDirectoryAccess> OpenHcdDirectory(std::span<const std::uint8_t> file);

}  // namespace compile
