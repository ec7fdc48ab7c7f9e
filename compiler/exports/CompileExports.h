#pragma once

#include "platform/support/Export.h"

#include <cstdint>

// The calls for callers that pass plain wide C strings.
extern "C" {

// The summary of an HCD file with its texts in fixed arrays. Texts are copied
// without a terminator, so the caller clears the record before the call.
struct tagHcdSummaryRecord {
    std::uint32_t version;
    std::uint16_t modificationCount;
    char16_t text1[33];
    char16_t text2[17];
    char16_t text3[33];
    char16_t text4[17];
    char16_t text5[137];
    // Creation date and time, last write date and time, knitting systems,
    // then the header values at offsets 612 to 640.
    std::uint32_t values[13];
};

// Fills `summary` from the HCD file at `path`, a NUL-terminated UTF-16 path.
VEK_EXPORT int CP_1(const char16_t* path, tagHcdSummaryRecord* summary);

// Writes texts 3, 4 and 5 of `summary` into the header of the HCD file at
// `path`; each text ends at its first NUL or at the end of its array.
VEK_EXPORT int CP_2(const char16_t* path, const tagHcdSummaryRecord* summary);

// Compiles the pattern document at `path` into the HCD file beside it, with
// the compile options at their defaults; the report and every failure are
// shown.
VEK_EXPORT int CP_3(const char16_t* path);
}
