// The shortcut file reader over any bytes: it either reads a file or throws,
// and what it read is written and read back unchanged.

#include "fuzz/FuzzTarget.h"
#include "language/ShortcutFile.h"

#include <cstdlib>

namespace {

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;

void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArchiveReader reader(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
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
