// The settings file reader over any bytes: whatever it accepts, writing the
// tree again and reading that back gives the same tree.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/registry/RegistryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = vekfuzz::inputBytes(data, size);
    QString problem;
    const std::optional<platform::RegistryTree> tree = platform::parseRegistry(bytes, &problem);
    if (!tree) {
        return 0;
    }
    const std::optional<platform::RegistryTree> again =
        platform::parseRegistry(platform::serializeRegistry(*tree), &problem);
    vekfuzz::require(again && *again == *tree);
    return 0;
}
