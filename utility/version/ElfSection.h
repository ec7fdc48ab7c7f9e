#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace handykit {

// Reads one named section of a little-endian ELF64 file. The file comes from
// outside: every offset, size and index is checked against the file before it
// is used, and tables and sections larger than any of ours are refused.

// The `size` bytes at `offset`; empty or short when they cannot all be read.
using ElfByteReader =
    std::function<std::optional<QByteArray>(std::uint64_t offset, std::uint64_t size)>;

// The content of the first section called `name` in a file of `fileSize`
// bytes; empty when the file is no such ELF file, is damaged, or has no such
// section with content.
VEK_EXPORT std::optional<QByteArray> readElfSection(const ElfByteReader& read,
                                                    std::uint64_t fileSize, std::string_view name);
// The same over a file held in memory.
VEK_EXPORT std::optional<QByteArray> readElfSection(QByteArrayView image, std::string_view name);

}  // namespace handykit
