// The craft-bill generator drawing the final pattern of a piece 2000 needles
// wide and 10000 rows high into four new canvases, against creating those
// four canvases and copying their cells; and the final stages of a circle
// neck with clips on both sides and both splits, against the same piece's
// preview.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/FourCanvases.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxGenerator.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "machinebase/MachineRecords.h"
#include "settings/groups/CraftBillSettings.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace craftgeneratebench {

using namespace vekbench;

constexpr int kWidth = 2000;
constexpr int kRows = 10000;

// The function-line items the generator writes, each in a column of its own.
constexpr std::array<std::array<std::uint8_t, 2>, 28> kItems{
    {{1, 1},  {7, 1},  {7, 2},  {8, 1},  {8, 2},  {8, 3},  {9, 1},  {9, 2},  {10, 1}, {10, 2},
     {11, 1}, {11, 2}, {12, 1}, {12, 2}, {13, 1}, {15, 1}, {15, 7}, {16, 1}, {17, 1}, {17, 2},
     {17, 3}, {17, 6}, {19, 1}, {20, 1}, {22, 1}, {2, 1},  {3, 1},  {4, 1}}};

struct Piece {
    Piece() {
        record.nFuncCount = static_cast<int>(kItems.size());
        for (std::size_t k = 0; k < kItems.size(); ++k) {
            stitchbed::FuncLineItem& item = record.funcItems[k];
            item.byTypeId = kItems[k][0];
            item.byTypeIndex = kItems[k][1];
            const int column = static_cast<int>(k) + 1;
            item.rcColumn = {column, 0, column + 1, kRows};
        }
        fields.StartNeedles = kWidth - 2;
        fields.RibbingKind = 1;
        fields.RibbingSide = 0;
        fields.Ribbings = 10;
        fields.PullBoard = 0;
        fields.KnitKind = 3;
        velmar::tagCraftCx10DataRow row = parts.Rows(velmar::PartLeftBody).NewRow();
        row.revolutions = (kRows - 200) / 2;
        row.Times = 1;
        parts.Rows(velmar::PartLeftBody).SetRowData(row, 0);
    }

    stitchbed::CanvasInfoTag record;
    velmar::tagCraftCxFields fields;
    velmar::tagCraftCxSettings settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows parts;
};

Piece& SharedPiece() {
    static Piece piece;
    return piece;
}

// A circle neck split into bands and opened by its c-neck split, with a
// clip row on both sides: every final stage inserts its rows.
struct NeckPiece : Piece {
    NeckPiece() {
        fields.KnitKind = 0;
        fields.NeckKind = velmar::tagCraftCxFields::CircleNeck;
        fields.MiddleNeedles = 200;
        fields.VNeckSplit = 1;
        fields.VNeckSplitValue = 4;
        fields.CNeckSplit = 1;
        fields.SymmetryBody = 1;
        fields.SymmetryNeck = 1;
        settings[CraftCxConvensionMode] = 2;
        velmar::CraftCxRows& body = parts.Rows(velmar::PartLeftBody);
        velmar::tagCraftCx10DataRow row = body.NewRow();
        row.revolutions = 2000;
        row.Times = 1;
        body.SetRowData(row, 0);
        row.revolutions = 1;
        row.Needle = -8;
        row.Other = velmar::OtherClip;
        body.SetRowData(row, 1);
        row.revolutions = 1500;
        row.Needle = 0;
        row.Other = velmar::OtherNone;
        body.SetRowData(row, 2);
        velmar::CraftCxRows& neck = parts.Rows(velmar::PartLeftNeck);
        velmar::tagCraftCx10DataRow neckRow = neck.NewRow();
        neckRow.revolutions = 200;
        neckRow.Needle = -100;
        neckRow.Times = 1;
        neck.SetRowData(neckRow, 0);
    }
};

NeckPiece& SharedNeckPiece() {
    static NeckPiece piece;
    return piece;
}

void GenerateInto(benchmark::State& state, Start start, Piece& piece, bool final) {
    RunRounds(state, start, [&] {
        FourCanvases four(kWidth, kRows);
        const velmar::CraftCxCanvases canvases{.funcLineRecord = piece.record,
                                               .knit = velmar::LockedCanvas::Of(four.knit),
                                               .funcLine = velmar::LockedCanvas::Of(four.funcLine),
                                               .intarsia = velmar::LockedCanvas::Of(four.intarsia),
                                               .jacquard = velmar::LockedCanvas::Of(four.jacquard)};
        velmar::CraftCxRun run(piece.fields, piece.settings, piece.parts, canvases, {}, final);
        if (velmar::CraftCxGenerator(run).Generate() != velmar::CraftCxGenerateResult::Drawn) {
            state.SkipWithError("the piece did not fit");
        }
        // The rows drawn, which tell the final stages' insertions.
        state.counters["rows"] = run.Rows();
        benchmark::DoNotOptimize(four.knit.constBits());
        benchmark::ClobberMemory();
    });
}

void GenerateNeckFinal(benchmark::State& state, Start start) {
    GenerateInto(state, start, SharedNeckPiece(), true);
}

void GenerateNeckPreview(benchmark::State& state, Start start) {
    GenerateInto(state, start, SharedNeckPiece(), false);
}

void GenerateFinal(benchmark::State& state, Start start) {
    GenerateInto(state, start, SharedPiece(), true);
}

// Four new canvases, each copied once.
void CreateAndCopy(benchmark::State& state, Start start) {
    RunRounds(state, start, [&] {
        FourCanvases four(kWidth, kRows);
        for (QImage* canvas : {&four.knit, &four.intarsia, &four.jacquard, &four.funcLine}) {
            const auto bytes = static_cast<std::size_t>(canvas->sizeInBytes());
            std::vector<std::uint8_t> copy(bytes);
            std::memcpy(copy.data(), canvas->constBits(), bytes);
            benchmark::DoNotOptimize(copy.data());
        }
        benchmark::ClobberMemory();
    });
}

const WarmOnly Generate{"CraftCxGenerate", GenerateFinal, CreateAndCopy, Aim::Ratio(5)};
// Each insertion moves the rows above it once per canvas.
const WarmOnly FinalStages{"CraftCxFinalStages", GenerateNeckFinal, GenerateNeckPreview,
                           Aim::Ratio(3)};

}  // namespace craftgeneratebench
