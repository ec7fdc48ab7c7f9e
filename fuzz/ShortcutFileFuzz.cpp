// The shortcut file reader over any bytes: it either reads a file or throws,
// and what it read is written and read back unchanged.

#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "language/ShortcutFile.h"

namespace {

using vekfuzz::require;

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveReader reader(vekfuzz::inputBytes(data, size));
    std::vector<lexicor::ShortcutRecord> records;
    try {
        records = lexicor::readShortcutFile(reader);
    } catch (const ArchiveError&) {
        return 0;
    }
    // Every record came from the file: at least 32 bytes each after the header.
    require(records.size() <= size / 32);

    ArchiveWriter writer;
    lexicor::writeShortcutFile(writer, records);
    ArchiveReader again(writer.data());
    require(lexicor::readShortcutFile(again) == records);
    require(again.atEnd());
    return 0;
}
