#pragma once

// Rounds of the full compile (`CF_7`) of a saved pattern document, and the
// document they stand against: 2000 needles of 10000 rows of plain jersey.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/SavedDocument.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace vekbench {

inline constexpr std::uint32_t kFullCompileNeedles = 2000;
inline constexpr std::uint32_t kFullCompileRows = 10000;

// The cells of the pattern a round compiles, as a rate.
inline void CountFullCompileCells(benchmark::State& state) {
    state.counters["cells/s"] = benchmark::Counter(double{kFullCompileNeedles} * kFullCompileRows,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// Compiles the document at `path` each round; the first failure ends the run
// with the message the compile showed.
inline void RunFullCompile(benchmark::State& state, Start start, const QString& path) {
    RunRounds(state, start, [&] {
        if (const QString failure = CompileDocument(path); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(u"the full compile failed: "_qs + failure));
        }
    });
    CountFullCompileCells(state);
}

inline const SavedDocument& FullCompileJersey() {
    static const SavedDocument document(
        compiletest::JerseyArchive(kFullCompileNeedles, kFullCompileRows), u"JERSEY.VEK"_qs);
    return document;
}

// The full compile of the jersey, a baseline of other documents' compiles.
inline void CompileJersey(benchmark::State& state, Start start) {
    RunFullCompile(state, start, FullCompileJersey().Path());
}

// Registers the full compile of the document that `archive` makes, against
// the jersey's, within `most` times it from either start. The document is
// made and saved as `file` when the case first runs.
struct FullCompileAgainstJersey {
    FullCompileAgainstJersey(const std::string& name, const QString& file,
                             std::function<compiletest::DocumentArchive()> archive, double most)
        : registered(name, Runner(file, std::move(archive)), CompileJersey, Aim::Ratio(most),
                     Aim::Ratio(most)) {}

    ColdAndWarm registered;

private:
    static StartedRun Runner(const QString& file,
                             std::function<compiletest::DocumentArchive()> archive) {
        auto document = std::make_shared<std::unique_ptr<SavedDocument>>();
        return
            [file, archive = std::move(archive), document](benchmark::State& state, Start start) {
                if (!*document) {
                    *document = std::make_unique<SavedDocument>(archive(), file);
                }
                RunFullCompile(state, start, (*document)->Path());
            };
    }
};

}  // namespace vekbench
