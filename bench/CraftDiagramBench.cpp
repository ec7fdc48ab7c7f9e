// The craft bill's piece diagram, redrawn on every paint and keystroke: the
// outline of a 2000 x 10000 piece worked out and painted into an image of
// the frame's size, against filling that image alone.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/diagram/CraftCxDiagramFrame.h"
#include "flatmachine/craft/diagram/CraftCxPieceOutline.h"
#include "flatmachine/craft/rows/CraftCxRow.h"
#include "flatmachine/craft/rows/CraftCxTotals.h"

#include "bench/support/ColdAndWarm.h"

#include <QImage>

#include <benchmark/benchmark.h>

namespace {

using namespace vekbench;

// The frame as the craft bill dialog lays it out.
const QSize kFrame{200, 492};

// A symmetric sleeve of 2000 start needles, widened and narrowed over 10000
// rows in four steps.
struct BigPiece {
    BigPiece() {
        fields.StartNeedles = 2000;
        fields.NeckKind = velmar::tagCraftCxFields::Sleeve;
        fields.SymmetryBody = 1;
        int index = 0;
        for (const int needle : {40, 20, -20, -40}) {
            velmar::tagCraftCx10DataRow row;
            row.revolutions = 625;
            row.Needle = needle;
            row.Times = 2;
            parts.Rows(velmar::PartLeftBody).SetRowData(row, index++);
        }
    }

    velmar::tagCraftCxFields fields;
    velmar::tagCraftCxSettings settings;
    velmar::CraftCxPartRows parts;
};

QImage& FrameImage() {
    static QImage image(kFrame, QImage::Format_RGB32);
    return image;
}

void RedrawDiagram(benchmark::State& state, Start start) {
    static BigPiece piece;
    QImage& image = FrameImage();
    RunRounds(state, start, [&] {
        const velmar::CraftCxTotals totals(piece.parts, piece.fields, piece.settings, {});
        velmar::CraftCxOutlineInput input{.fields = piece.fields,
                                          .totals = totals,
                                          .parts = piece.parts,
                                          .activePage = velmar::PartLeftBody};
        input.currentRows[velmar::PartLeftBody] = 1;
        velmar::PaintCraftCxOutline(image, velmar::DrawCraftCxOutline(input));
        benchmark::ClobberMemory();
    });
}

void FillFrame(benchmark::State& state, Start start) {
    QImage& image = FrameImage();
    RunRounds(state, start, [&] {
        image.fill(Qt::black);
        benchmark::ClobberMemory();
    });
}

const WarmOnly Diagram{"RedrawCraftDiagram", RedrawDiagram, FillFrame, Aim::Ratio(2),
                       benchmark::kMicrosecond};

}  // namespace
