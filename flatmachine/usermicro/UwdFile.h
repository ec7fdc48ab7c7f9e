#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// A user-micro file (.UWD): the user-micro data itself, or the same behind
// the four tag bytes "ZDU1".
namespace velmar {

// The user-micro data of the file at `path`, at most `limit` bytes of it;
// none when the file cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadUwdFile(const QString& path, std::size_t limit);

}  // namespace velmar
