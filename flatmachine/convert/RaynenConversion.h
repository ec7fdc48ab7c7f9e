#pragma once

#include "cntformat/CntBytes.h"
#include "flatmachine/convert/RaynenFiles.h"

#include <optional>

// Turns another maker's CNT file set into ours: every 128-byte page rewritten
// into our page layout for the chosen number of knitting systems, the maker's
// yarn file into a YTX yarn-stop file, the PAT file's head row cleared to our
// layout, the PRM file kept, and a new header with its checksum.
namespace velmar {

struct ConvertedCntSet {
    cntfile::Bytes cnt;
    cntfile::Bytes pat;
    cntfile::Bytes ytx;
    cntfile::Bytes prm;
};

// One YTX record: the yarn entries of one page, 20 of 4 bytes each.
inline constexpr std::size_t kYtxRecordBytes = 80;
inline constexpr std::size_t kYtxEntriesPerRecord = kYtxRecordBytes / 4;

// Nothing when the set cannot be converted whole: `systems` outside 1 to 4, a
// CNT file without a whole header or not of whole pages, a PAT file without
// its size words, a yarn file without its record count, a page whose yarn
// block lies past the yarn file or needs more than 20 entries, more pages with
// yarn entries than the yarn file has records, or YTX offsets past 16 bits.
std::optional<ConvertedCntSet> ChangeToCNT_RN(const RaynenFileSet& source, int systems);

}  // namespace velmar
