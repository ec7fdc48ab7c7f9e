#pragma once

#include "flatmachine/import/SetSideFiles.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The file set that the 6.05 generation of the Marbrel design system exports:
// a knit bitmap with intarsia and jacquard bitmaps, an option bitmap of 140
// columns and optional carrier (.YSY) and user-micro (.UWD) files, turned
// into this machine's canvases and data.
namespace velmar {

inline constexpr int kMarbrelOptColumns = 140;
inline constexpr int kMarbrelPieces = 9;

// A knit cell as two stacked rows: the code of the first row and the code of
// the row above it, 0 where that row has nothing.
struct MarbrelCodes {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    bool operator==(const MarbrelCodes&) const = default;
};
MarbrelCodes MarbrelKnitCodes(std::uint8_t code);

// The four bitmaps of a set, all 8-bit indexed.
struct MarbrelSources {
    QImage opt;
    QImage knit;
    QImage intarsia;
    QImage jacquard;
};

// The extension (".OPT", ".INA" or ".JQD") of the first member whose size
// does not go with the knit bitmap (the OPT has its rows, the others its
// size too); empty when all do.
QString MismatchedMarbrelMember(const MarbrelSources& set);

struct MarbrelCanvases {
    QImage knit;
    QImage intarsia;      // null when the set's intarsia holds no cell
    QImage jacquard;      // null when the set's jacquard holds no cell
    QImage funcLine;      // 140 columns; the first 106 hold the function line
    int rowsLeftOut = 0;  // source rows at the top that found no canvas row
    int pieces = 0;       // pieces found when a row coloured them
};

struct MarbrelTarget {
    int systems = 2;      // knitting systems of the machine
    int canvasRows = 0;   // rows the machine's canvases have
    QList<QRgb> palette;  // given to every new bitmap
};

// Converts a set whose members fit (MismatchedMarbrelMember is empty).
// Every row whose cells need two rows is split in two; the bitmaps grow by
// one row a split as far as `canvasRows` allows. Null when a bitmap cannot
// be made. A set without splits becomes its canvases in place: members
// moved in are not copied.
std::optional<MarbrelCanvases> ConvertMarbrel605(MarbrelSources set, const MarbrelTarget& target);

// The most bytes of a Marbrel YSY file that count.
inline constexpr std::size_t kLargestMarbrelYsyFile = 272 + 4096 * 8;
// Reads a "V6.05" YSY file (the mark in any case) over the carrier header's
// first 16 bytes and the yarn blocks, which are cleared first. False, both
// unchanged, for any other file.
bool ReadMarbrelYsy(std::span<const std::uint8_t> file, YsyHeader& header, YsyBlocks& blocks);

// The most bytes of a Marbrel UWD file that reach a user micro.
std::size_t LargestMarbrelUwdFile();
// The user-micro data, a full block of 64 user micros, of a Marbrel UWD
// file of 71-byte records; records of rows 64-127 of an item and beyond the
// last item are left out, a short last record reads as padded with zeros.
std::vector<std::uint8_t> ReadMarbrelUwd(std::span<const std::uint8_t> file);

}  // namespace velmar
