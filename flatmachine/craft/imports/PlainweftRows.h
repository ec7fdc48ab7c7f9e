#pragma once

#include "flatmachine/craft/imports/PlainweftCraft.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "flatmachine/craft/rows/CraftCxRow.h"

#include <array>
#include <vector>

namespace velmar {

struct tagCraftCxFields;

// A standard Plainweft piece as a craft bill: the rows of the four parts,
// and whether some mark or hole could not be put into the body rows.
struct PlainweftCraftRows {
    std::array<std::vector<tagCraftCx10DataRow>, PartCount> parts;
    bool markProblem = false;
};

// Sets the fields of a new craft bill from the outline of `piece`, whose
// classification gave `shape` (a standard one), and gives the rows of its
// parts with the marks and holes inserted.
PlainweftCraftRows BuildPlainweftCraft(const PlainweftPiece& piece, PlainweftShape shape,
                                       tagCraftCxFields& fields);

// The ribbing kind and side of a Plainweft bottom type; unchanged for an
// unknown type.
void ApplyPlainweftBottomType(int bottomType, tagCraftCxFields& fields);

}  // namespace velmar
