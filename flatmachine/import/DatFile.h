#pragma once

#include <QImage>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <span>

// A DAT pattern file of another design system: a grid of colour codes kept as
// byte runs, plain or packed with LZSS behind a 64-byte text header.
namespace velmar {

// Unpacks the LZSS stream `packed` (4096-byte ring of zeros, written from
// 4078) into `out`, writing every byte of it: output shorter than `out`
// leaves the rest 0. False when the output would grow past `out`.
bool UnCompressDatFile(std::span<std::uint8_t> out, std::span<const std::uint8_t> packed);

enum class DatReadStatus {
    Read,
    FormatError,  // not a DAT file we can read: "file format err."
    OutOfMemory,  // a size within the limits that could not be allocated
};

struct DatPicture {
    DatReadStatus status = DatReadStatus::FormatError;
    // The non-zero cells' bounding box of the grid (or the whole grid when
    // every cell is 0), the file's first row at the bottom, with the DAT
    // palette; null unless read.
    QImage bitmap;
};

// Reads the bytes of a whole DAT file. Every size is bounded before anything
// is allocated: a grid beyond the canvas limits and an unpacked size above
// what the packed bytes can give are format errors.
DatPicture DecodeDatFile(std::span<const std::uint8_t> file);

// The fixed 256 opaque colours of DAT files.
const QList<QRgb>& DatPalette();

// A DAT bitmap as it is shown: its colours on black.
QImage DatScreenImage(const QImage& dat);

}  // namespace velmar
