#pragma once

#include "cntformat/CntBytes.h"

#include <QImage>

#include <array>
#include <cstdint>
#include <optional>

// A compiled CNT file set decoded back into the canvases of a pattern: one
// canvas row per knitting system that works on a page, from the bottom up.
namespace velmar {

// The members of one CNT file set, as their bytes.
struct CntFileSetBytes {
    cntfile::Bytes cnt;
    cntfile::Bytes pat;
    cntfile::Bytes prm;                 // empty: no page cycles
    std::optional<cntfile::Bytes> ytx;  // none: the set has no YTX file
};

// The four 8-bit indexed bitmaps an import fills, each as large as the data
// rectangle of its canvas and blank when handed in.
struct CntImportBitmaps {
    QImage knit;
    QImage intarsia;
    QImage jacquard;  // stays blank
    QImage funcLine;
};

struct CntImportMachine {
    int systems = 2;  // knitting systems; fewer than 2 count as 2, more than 4 as 4
    bool brandMode = false;
};

enum class CntImportStatus {
    Imported,
    CntTooShort,        // the CNT file has no whole header
    PatTooShort,        // the PAT file is shorter than its line count says
    TooManyRows,        // more working systems than a bitmap has rows
    TooManyColumns,     // PAT lines wider than the knit, intarsia or jacquard bitmap
    PatLineOutOfRange,  // a page names a PAT line beyond the PAT file
    YtxMissing,         // a three-system page has yarn stops and the set no YTX file
};

// Carriers 1 to 16 at their start sides (velmar::YarnPosition values).
using CarrierStartSides = std::array<std::uint8_t, 16>;

struct CntImportResult {
    CntImportStatus status = CntImportStatus::Imported;
    CarrierStartSides startSides{};  // only when imported
    // The rows the set makes (TooManyRows) or its needles (TooManyColumns).
    int needed = 0;
};

// Decodes `files` into `bitmaps`. Nothing is written outside a bitmap: a set
// that does not fit them is refused before the first row.
CntImportResult DecodeCntFileSet(const CntFileSetBytes& files, const CntImportMachine& machine,
                                 CntImportBitmaps& bitmaps);

}  // namespace velmar
