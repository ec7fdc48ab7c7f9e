#pragma once

#include "compiler/packages/PackageDefinition.h"
#include "platform/support/Export.h"

#include <cstdint>
#include <vector>

namespace compile {

// A run of `length` cells of one package colour from `firstColumn` on, to
// be laid out with the columns of `property`. The rows the package writes
// start at `baseRow`; stepped actions start at `delayedBaseRow`. Repeating
// columns tile the middle of the run in step with `phase`.
struct PackageRun {
    const tagPackageDefinition& definition;
    const tagPackageProperty& property;
    std::uint32_t baseRow = 0;
    std::uint32_t delayedBaseRow = 0;
    std::uint32_t phase = 0;
    std::uint32_t firstColumn = 0;
    std::uint32_t length = 0;
};

// One action of a package landing on a cell of the rows a run expands into.
struct PackagePlacement {
    std::uint64_t row = 0;
    std::uint32_t column = 0;
    const tagPackageAction* action = nullptr;

    friend bool operator==(const PackagePlacement&, const PackagePlacement&) = default;
};

// Where every action of the run's key lands, in writing order (a later
// placement on the same cell wins): the left fixed columns from the run's
// left end, the right ones from its right end, the repeating columns over
// the middle. Columns outside `canvasWidth` are left out. The run must be
// at least as long as its fixed columns.
VEK_EXPORT std::vector<PackagePlacement> LayOutPackageRun(const PackageRun& run,
                                                          std::uint32_t canvasWidth);

// The rows that the middle's stepped actions take before a fixed column's
// stepped action at `rowOffset` may follow them: the largest over the
// repeating columns with a row step of row step x ((M - n + step) / step) + k,
// for the n-th such column and its k-th consecutive stepped action at that
// offset; M is the middle's length.
VEK_EXPORT std::int64_t DelayedRowCount(const tagPackageDefinition& definition,
                                        const tagPackageProperty& property, std::uint16_t rowOffset,
                                        std::int64_t middle);

}  // namespace compile
