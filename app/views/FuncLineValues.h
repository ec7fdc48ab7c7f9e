#pragma once

#include "machinebase/MachineRecords.h"
#include "machinebase/funclines/FuncLineCommand.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace stitchbed {
class CStitchbedType;
}

// What the function-line view does with its items and its value menu,
// without a window: which item a click means, which cells a chosen menu
// command writes, and where the type keys step to.
namespace tarvex {

// The first item whose column holds `cell`, the cell right of it or the cell
// left of it, the three tested for each item in turn: a click on the empty
// column between two types finds the type on its left. -1 for none.
int FindFuncLineItem(std::span<const stitchbed::FuncLineItem> items, QPoint cell);
// Every item that the same three-point test matches.
std::vector<int> FuncLineItemsAt(std::span<const stitchbed::FuncLineItem> items, QPoint cell);

// The column of the item `offset` places after the first item of the type of
// item `selected`; none when that item lies outside the list or belongs to
// another type.
std::optional<int> FuncLineTargetColumn(std::span<const stitchbed::FuncLineItem> items,
                                        int selected, int offset);

using stitchbed::AskFuncLineValue;
using stitchbed::FuncLineCommandResult;
using stitchbed::FuncLineWrite;
using stitchbed::ResolveFuncLineCommand;

// The indicator entry the type keys move to from the items matched at the
// top-left visible cell: the next type, never past the last item's, or the
// previous, never before type 1. Entries count types from 0.
std::vector<int> StepFuncTypeEntries(std::span<const stitchbed::FuncLineItem> items, QPoint cell,
                                     bool backwards);

}  // namespace tarvex
