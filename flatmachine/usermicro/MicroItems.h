#pragma once

#include "machinebase/MachineRecords.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The micro function lines of the function-line canvas: the value columns
// of the user-micro editor, one a value byte of a user-micro row.
namespace velmar {

// In canvas order, at most one a value byte; none without a canvas.
std::vector<stitchbed::FuncLineItem> MicroItems(const stitchbed::CanvasInfoTag* canvas);

// The value column `offset` places after the first micro item of type
// `typeName`; none when the type has no micro item or the column lies
// beyond the last.
std::optional<int> MicroValueColumn(std::span<const stitchbed::FuncLineItem> micro,
                                    const QString& typeName, int offset);

}  // namespace velmar
