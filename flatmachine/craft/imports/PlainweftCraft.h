#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace velmar {

// A mark or a hole of a Plainweft piece: X needles from the centre line
// (negative on the left), Y a row of the body.
struct tagPlainweftMarker {
    int X = 0;
    int Y = 0;
};
using tagPlainweftHole = tagPlainweftMarker;

// One step of the outline: `AutoRow` rows (up when positive) and `AutoPin`
// needles (right when positive), `AutoTimes` times.
struct tagPlainweftEdge {
    int AutoRow = 0;
    int AutoPin = 0;
    int AutoTimes = 0;
    int AutoMargin = 0;
};

// A garment piece of the Plainweft craft program: an outline walked as edge
// steps, whole or, with `Symetry`, its left half from the bottom of the
// centre line, with a bottom (ribbing) of `BottomLength` rows under a body of
// `BodyLength` rows.
struct PlainweftPiece {
    int CreateDate = 0;
    int CreateTime = 0;
    int InterfaceVersion = 0;
    int PlainweftVersion = 0;
    bool HasMidPin = false;
    bool Symetry = false;
    int BottomLength = 0;
    int BodyLength = 0;
    int BottomType = 0;
    QString AutoColors;
    std::vector<tagPlainweftMarker> markers;
    std::vector<tagPlainweftHole> holes;
    std::vector<tagPlainweftEdge> edges;

    int TotalRows() const { return BottomLength + BodyLength; }
};

// The text of a Plainweft document is read up to this size.
inline constexpr qsizetype kPlainweftMostChars = 1024 * 1024;
// No step repeats or moves more than a canvas is high.
inline constexpr int kPlainweftMostStep = 65535;

// The piece of a Plainweft document's text (the element text, its element
// names in any case). Nothing when the text is no well-formed XML without a
// DTD, lacks AutoPart, AutoHead, AutoBody or AutoEdges, is larger than
// kPlainweftMostChars, nests too deep or has a step beyond kPlainweftMostStep.
std::optional<PlainweftPiece> ReadPlainweftDocument(QStringView text);

// What an outline is.
enum class PlainweftShape {
    NoNeck = 0,      // a piece without a neck: neck case 0
    NarrowNeck = 1,  // a neck whose bottom is less than 2 needles wide: case 1
    WideNeck = 2,    // a neck with a flat bottom of 2 needles or more: case 2
    NotStandard = 3,
    NotClosed = 4,
};
PlainweftShape ClassifyPlainweftEdges(const PlainweftPiece& piece);

}  // namespace velmar
