#pragma once

// A benchmark whose first round touches memory for the first time (a buffer
// its set-up only allocated, or blocks that a round allocates) pays for that
// in its first round alone. It is reported twice, so that a reader sees both
// costs: "<name>/cold", the first round on its own, and "<name>", the rounds
// after an unmeasured first one. Its baseline is reported the same way as
// "<name>/cold/baseline" and "<name>/baseline", so that the ratio report
// pairs each start with a baseline of the same start.
//
// The benchmarks' main keeps freed blocks in the process, so that warm rounds
// reuse them; a cold run hands them back before its set-up and again before
// its round, so that both meet fresh pages. A baseline's set-up leaves the
// memory its round writes untouched, so that its cold round meets fresh pages
// as the case's does.
#include "bench/support/Aims.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <functional>
#include <string>

namespace vekbench {

enum class Start {
    Cold,  // the first round alone
    Warm,  // the rounds after an unmeasured first one
};

// Gives every freed block back to the system, so that the next use of that
// memory meets fresh pages.
inline void ReleaseFreedMemory() {
    malloc_trim(0);
}

// Runs `round` as the benchmark's iterations, after an unmeasured one for a
// warm start. A round that calls SkipWithError ends the run.
template <typename Round>
void RunRounds(benchmark::State& state, Start start, Round&& round) {
    if (start == Start::Warm) {
        round();
    } else {
        ReleaseFreedMemory();
    }
    for (auto _ : state) {
        round();
        if (state.error_occurred()) {
            break;
        }
    }
}

using StartedRun = std::function<void(benchmark::State&, Start)>;

namespace detail {

inline void Register(const std::string& name, const StartedRun& run, Start start,
                     benchmark::TimeUnit unit) {
    benchmark::internal::Benchmark* registered =
        benchmark::RegisterBenchmark(name.c_str(), [run, start](benchmark::State& state) {
            if (start == Start::Cold) {
                ReleaseFreedMemory();
            }
            run(state, start);
        });
    registered->Unit(unit);
    if (start == Start::Cold) {
        registered->Iterations(1);
    }
}

inline void RegisterWithBaseline(const std::string& name, const StartedRun& run,
                                 const StartedRun& baseline, Start start,
                                 benchmark::TimeUnit unit) {
    const std::string started = start == Start::Cold ? name + "/cold" : name;
    Register(started, run, start, unit);
    Register(started + "/baseline", baseline, start, unit);
}

}  // namespace detail

// Registers a case and its baseline when constructed, as BENCHMARK does, each
// after an unmeasured first round; for a case whose first round meets no
// fresh memory, against a baseline that may.
struct WarmOnly {
    WarmOnly(const std::string& name, const StartedRun& run, const StartedRun& baseline, Aim aim,
             benchmark::TimeUnit unit = benchmark::kMillisecond)
        : WarmOnly(name, run, baseline, unit) {
        Aims()[name].push_back(std::move(aim));
    }
    WarmOnly(const std::string& name, const StartedRun& run, const StartedRun& baseline,
             benchmark::TimeUnit unit = benchmark::kMillisecond) {
        detail::RegisterWithBaseline(name, run, baseline, Start::Warm, unit);
    }
};

// Registers a case and its baseline in both starts when constructed.
struct ColdAndWarm {
    ColdAndWarm(const std::string& name, const StartedRun& run, const StartedRun& baseline,
                Aim warm, Aim cold, benchmark::TimeUnit unit = benchmark::kMillisecond)
        : ColdAndWarm(name, run, baseline, unit) {
        Aims()[name].push_back(std::move(warm));
        Aims()[name + "/cold"].push_back(std::move(cold));
    }
    ColdAndWarm(const std::string& name, const StartedRun& run, const StartedRun& baseline,
                benchmark::TimeUnit unit = benchmark::kMillisecond) {
        detail::RegisterWithBaseline(name, run, baseline, Start::Cold, unit);
        detail::RegisterWithBaseline(name, run, baseline, Start::Warm, unit);
    }
};

}  // namespace vekbench
