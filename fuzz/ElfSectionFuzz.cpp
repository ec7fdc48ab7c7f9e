// The version reader over any bytes: the ELF section reader finds the version
// table or nothing, and never hands out bytes that the file does not hold.

#include "fuzz/FuzzTarget.h"
#include "utility/version/ElfSection.h"
#include "utility/version/FileVersion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView image(data, static_cast<qsizetype>(size));
    const std::optional<QByteArray> table = handykit::readElfSection(image, ".vek_version");
    if (!table) {
        return 0;
    }
    vekfuzz::require(image.contains(*table));
    handykit::versionTableEntry(*table, "FileVersion");
    return 0;
}
