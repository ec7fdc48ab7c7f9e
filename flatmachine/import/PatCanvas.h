#pragma once

#include <QImage>

#include <cstdint>
#include <optional>
#include <span>

namespace velmar {

// The PAT file's lines as an 8-bit bitmap of one cell a needle, line 1 the
// bottom row: as wide as the file's width word and as high as its line
// count, but no higher than the whole lines the file holds, so that a short
// file never makes a tall bitmap. Nothing for a file without its size words,
// of no whole line or of more cells than a canvas may have.
std::optional<QImage> DecodePatCanvas(std::span<const std::uint8_t> file);

}  // namespace velmar
