// A split insert of 100 rows (1 row every 99) through the data of six canvases
// of 2000 x 10000 cells, against a plain memcpy of the same cells.
#include "bench/support/SixCanvases.h"
#include "machinebase/SplitParam.h"
#include "machinebase/StitchbedType.h"

#include <list>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace rowcolsplitbench {

using namespace vekbench;

constexpr int kPass = 99;
constexpr int kInserted = 100;
// The data leaves room for the inserted rows.
constexpr int kDataRows = kCanvasHeight - kInserted;

class SixCanvasMachine : public stitchbed::CStitchbedType {
public:
    SixCanvasMachine() {
        for (int index = 0; index < kCanvasCount; ++index) {
            m_canvases.push_back(
                stripedCanvas(QStringLiteral("VIEW_TYPE_%1").arg(index), index, kDataRows, 1));
        }
    }
};

void SplitInsert(benchmark::State& state, Start start) {
    SixCanvasMachine machine;
    stitchbed::SplitParamTag split;
    split.rowFlag = 1;
    split.blankFlag = 1;
    split.shape = 32;
    split.insertNumber = 1;
    split.passNumber = kPass;
    const platform::Rect rect{0, 0, kCanvasWidth, kDataRows};
    RunRounds(state, start, [&] {
        std::list<stitchbed::BitmapPlaceTag> results;
        machine.ModifyRowCol(rect, split, QSize(kCanvasWidth, kCanvasHeight), results);
        if (results.size() != kCanvasCount) {
            state.SkipWithError("the split insert was refused");
        }
        benchmark::DoNotOptimize(results);
    });
    countCanvasCells(state);
}

// A pass over every canvas's cells, as the machine sections are.
const ColdAndWarm Split{"RowColSplit", SplitInsert, MemcpyCanvasCells, Aim::Ratio(5),
                        Aim::Ratio(20)};

}  // namespace rowcolsplitbench
