// The full compile of a saved pattern document straight into an HCD file:
// 2000 needles of 10000 rows of plain jersey, against the compile program's
// compile of the same jersey into its machine file set in this process.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/DocumentArchive.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/storage/CompoundStream.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using vekbench::Start;

constexpr std::uint32_t kNeedles = 2000;
constexpr std::uint32_t kRows = 10000;
constexpr std::uint8_t kJersey = 1;
constexpr std::uint32_t kKnittingSystemsField = 7;

// The jersey as the editor saves it: knitted with yarn 1, which starts on
// the left, on a machine of three systems.
class JerseyDocument {
public:
    JerseyDocument() {
        compiletest::DocumentArchive archive;
        archive.machineFields.fill(0);
        archive.machineFields[kKnittingSystemsField] = 3;
        compiletest::DocumentCanvas knit{
            .viewType = u"VIEW_TYPE_KNIT"_qs, .width = kNeedles, .height = kRows};
        knit.cells.assign(std::size_t{kNeedles} * kRows, kJersey);
        compiletest::DocumentCanvas funcLines{.viewType = u"VIEW_TYPE_FUNC_LINE"_qs,
                                              .width = compile::FuncLineColumns,
                                              .height = kRows};
        funcLines.cells.assign(std::size_t{compile::FuncLineColumns} * kRows, 0);
        const auto setItem = [&](std::uint32_t row, std::uint32_t line, std::uint32_t item) {
            // Memory rows run from the top.
            funcLines.cells[std::size_t{kRows - 1 - row} * compile::FuncLineColumns +
                            compile::CCompileAssist::GetFuncOffset(line, item)] = 1;
        };
        for (std::uint32_t row = 0; row < kRows; ++row) {
            setItem(row, 15, 1);
        }
        setItem(kRows - 1, 20, 1);
        archive.canvases = {std::move(knit), std::move(funcLines)};
        const std::vector<platform::CompoundStream> streams{
            {platform::kContentsStream.toString(), archive.Bytes()}};
        if (!platform::writeCompoundFile(Path(), streams)) {
            qFatal("cannot write the pattern document");
        }
    }

    QString Path() const { return m_folder.filePath(u"JERSEY.VEK"_qs); }

private:
    QTemporaryDir m_folder;
};

const JerseyDocument& TheDocument() {
    static const JerseyDocument document;
    return document;
}

const vekbench::CompiledSwatch& TheSwatch() {
    static const vekbench::CompiledSwatch swatch(vekbench::SwatchKind::Plain, {kNeedles, kRows});
    return swatch;
}

void CountCells(benchmark::State& state) {
    state.counters["cells/s"] =
        benchmark::Counter(double{kNeedles} * kRows, benchmark::Counter::kIsIterationInvariantRate);
}

void FullCompile(benchmark::State& state, Start start) {
    const QString path = TheDocument().Path();
    const compile::tagMachineCompileParameter options;
    const compile::tagBuildHcdInfo build{.keepSectioned = 1};
    vekbench::RunRounds(state, start, [&] {
        compile::tagHcdBufferInfo output;
        if (compile::CCompileImpl::CF_7(path, output, options, build) != 1) {
            state.SkipWithError("the full compile failed");
        }
    });
    CountCells(state);
}

void CompileProgram(benchmark::State& state, Start start) {
    const vekbench::CompiledSwatch& swatch = TheSwatch();
    vekbench::RunRounds(state, start, [&] {
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
        }
    });
    CountCells(state);
}

const vekbench::ColdAndWarm FullCompileOfJersey{"FullCompile", FullCompile, CompileProgram,
                                                vekbench::Aim::Ratio(2), vekbench::Aim::Ratio(2)};

}  // namespace
