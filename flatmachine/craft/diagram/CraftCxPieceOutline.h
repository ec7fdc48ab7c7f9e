#pragma once

#include "flatmachine/craft/diagram/CraftCxPieceGeometry.h"

#include <QPoint>

#include <array>
#include <optional>
#include <vector>

namespace velmar {

class CraftCxTotals;
struct tagCraftCxFields;

// The pens of a piece's outline.
enum class CraftCxPen {
    Centre,   // the centre line of a body part
    Body,     // the body's edges
    Neck,     // the neck's edges
    Current,  // the steps of the grid's current row
};

// Connected lines of one pen, in diagram units, each level or upright.
struct CraftCxStroke {
    CraftCxPen pen = CraftCxPen::Body;
    std::vector<QPoint> points;
};

// A figure under the piece: the width and height a row reaches, or the
// distance of its edge from the centre and its height.
struct CraftCxReadOut {
    bool isWidth = false;
    int first = 0;
    int second = 0;

    friend bool operator==(const CraftCxReadOut&, const CraftCxReadOut&) = default;
};

// What the outline does to one read-out: nothing, or set it (empty when
// `value` is not there).
struct CraftCxReadOutChange {
    bool changed = false;
    std::optional<CraftCxReadOut> value;
};

struct CraftCxOutline {
    enum ReadOutPlace { LeftReadOut, CentreReadOut, RightReadOut, ReadOutCount };

    tagCraftCxPieceGeometry geometry;
    std::vector<CraftCxStroke> strokes;
    std::array<CraftCxReadOutChange, ReadOutCount> readOuts{};
};

// What the outline is drawn from: the piece, its grids' current rows and
// the grid page in front (nothing for the cycle page).
struct CraftCxOutlineInput {
    const tagCraftCxFields& fields;
    const CraftCxTotals& totals;
    CraftCxPartRows& parts;
    std::array<std::optional<int>, PartCount> currentRows{};
    std::optional<CraftCxPart> activePage;
};

// The outline of the piece: the left and right body from the centre line,
// then the left and right neck, each walked row by row in its expanded
// order; nothing without a geometry.
std::optional<CraftCxOutline> DrawCraftCxOutline(const CraftCxOutlineInput& input);

}  // namespace velmar
