// The KnitCAD reading and conversion over any file bytes: a file converts or
// is refused with a converter code, never read outside its bytes; what
// converts is a CNT part of whole pages with PAT and PRM parts beside it.

#include "compiler/cnt/CntDataPage.h"
#include "compiler/convert/knitcad/KnitcadConverter.h"
#include "compiler/convert/knitcad/KnitcadProgram.h"
#include "compiler/convert/knitcad/KnitcadReader.h"
#include "fuzz/FuzzTarget.h"

#include <span>

namespace {

using namespace compile;

// The plain conversion, and the one with the comb's start sequence and
// carrier 18 replaced, which take other paths through the program pass.
ShimaControlParams CombWithYarn18() {
    ShimaControlParams params;
    params.BoardType = ShimaBoard::System;
    params.EnableYarn18 = 1;
    params.ReplacYarn18 = 3;
    params.FilterEmptyRow = 1;
    params.PrintYarnInfo = 1;
    return params;
}

void convert(std::span<const std::uint8_t> input, int systems, const ShimaControlParams& params) {
    KnitcadConverter converter(systems, params);
    KnitcadParts parts;
    if (converter.Convert(input, parts) == KnitcadStatus::Converted) {
        vekfuzz::require(!parts.cnt.empty() && parts.cnt.size() % CntPageBytes == 0);
        vekfuzz::require(!parts.pat.empty() && !parts.prm.empty());
    } else {
        vekfuzz::require(parts.cnt.empty() && parts.pat.empty() && parts.prm.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    KnitcadDesignFile read;
    if (ReadKnitcadFile(input, read, KnitcadReport{}) == KnitcadStatus::Converted) {
        vekfuzz::require(read.records.size() <= KnitcadMaxRows);
    }
    convert(input, 2, ShimaControlParams{});
    convert(input, 4, CombWithYarn18());
    return 0;
}
