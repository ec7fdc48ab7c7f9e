// The settings file reader over any bytes: whatever it accepts, writing the
// tree again and reading that back gives the same tree.

#include "fuzz/FuzzTarget.h"
#include "platform/registry/RegistryFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    const std::optional<platform::RegistryTree> tree = platform::parseRegistry(bytes, &problem);
    if (!tree) {
        return 0;
    }
    const std::optional<platform::RegistryTree> again =
        platform::parseRegistry(platform::serializeRegistry(*tree), &problem);
    if (!again || !(*again == *tree)) {
        std::abort();
    }
    return 0;
}
