// Runs the benchmarks, then prints every benchmark named "<case>" as a ratio
// to the one named "<case>/baseline" of the same run, so that results compare
// across machines and loads, each with the aims it stands against
// (support/Aims.h, or a case's own "aim" counter) and whether this run met
// them. Names are taken without the iteration count that a fixed count adds
// to them. Of repeated runs the median stands for a case, and the repetitions
// of all cases run shuffled among each other unless the command line asks
// otherwise.
//
// Built twice: with VEK_BENCH_WIDGETS for benchmarks of windows, which need a
// widget application (on the offscreen platform unless QT_QPA_PLATFORM names
// another), and without it for all others.
#include "bench/support/Aims.h"
#include "platform/memory/LargeBlocks.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#ifdef VEK_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// What a case measured, as its aims read it.
struct Measured {
    double time = 0;     // in the case's own unit
    double seconds = 0;  // the same time
    std::map<std::string, double> counters;
    // The case stopped with an error: it measured nothing.
    bool failed = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Of repeated runs, their median stands for the case: one round
            // that met a busy host moves it least.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") {
                continue;
            }
            Measured& measured = m_measured[nameOf(run)];
            if (run.error_occurred) {
                measured = Measured{};
                measured.failed = true;
                continue;
            }
            measured.time = run.GetAdjustedRealTime();
            measured.seconds = measured.time / benchmark::GetTimeUnitMultiplier(run.time_unit);
            for (const auto& [name, counter] : run.counters) {
                measured.counters[name] = counter.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, measured] : m_measured) {
            if (!isBaseline(name)) {
                report(name, measured);
            }
        }
    }

private:
    static constexpr const char* kBaselineSuffix = "/baseline";

    static bool isBaseline(const std::string& name) {
        const std::string suffix = kBaselineSuffix;
        return name.size() >= suffix.size() &&
               name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }

    static std::string nameOf(const Run& run) {
        const std::string& args = run.run_name.args;
        return args.empty() ? run.run_name.function_name : run.run_name.function_name + '/' + args;
    }

    std::optional<double> ratioOf(const std::string& name, const Measured& measured) const {
        const auto baseline = m_measured.find(name + kBaselineSuffix);
        if (measured.failed || baseline == m_measured.end() || baseline->second.failed ||
            baseline->second.time <= 0) {
            return std::nullopt;
        }
        return measured.time / baseline->second.time;
    }

    // The figure of the case that `aim` reads; none when the run has none.
    static std::optional<double> figureOf(const vekbench::Aim& aim, const Measured& measured,
                                          std::optional<double> ratio) {
        if (measured.failed) {
            return std::nullopt;
        }
        switch (aim.of) {
            case vekbench::Aim::Of::Ratio:
                return ratio;
            case vekbench::Aim::Of::Seconds:
                return measured.seconds;
            case vekbench::Aim::Of::Counter: {
                const auto counter = measured.counters.find(aim.counter);
                if (counter == measured.counters.end()) {
                    return std::nullopt;
                }
                return counter->second;
            }
        }
        return std::nullopt;
    }

    // The aim, what this run measured of it and whether that meets it.
    static std::string judged(const vekbench::Aim& aim, std::optional<double> figure) {
        const std::string what = aim.of == vekbench::Aim::Of::Ratio     ? "x baseline"
                                 : aim.of == vekbench::Aim::Of::Seconds ? "s"
                                                                        : "";
        const std::string measure = aim.of == vekbench::Aim::Of::Counter ? aim.counter + " " : "";
        char text[160];
        if (!figure) {
            std::snprintf(text, sizeof text, "aim %s<= %g %s, not measured", measure.c_str(),
                          aim.most, what.c_str());
        } else {
            std::snprintf(text, sizeof text, "aim %s<= %g %s, here %.3g: %s", measure.c_str(),
                          aim.most, what.c_str(), *figure, *figure <= aim.most ? "met" : "MISSED");
        }
        return text;
    }

    // The aims stated for the case, and the ratio it names in its "aim"
    // counter (cases registered at run time state theirs that way).
    static std::vector<vekbench::Aim> aimsOf(const std::string& name, const Measured& measured) {
        std::vector<vekbench::Aim> aims;
        if (const auto stated = vekbench::Aims().find(name); stated != vekbench::Aims().end()) {
            aims = stated->second;
        }
        if (const auto counted = measured.counters.find("aim");
            counted != measured.counters.end()) {
            aims.push_back(vekbench::Aim::Ratio(counted->second));
        }
        return aims;
    }

    void report(const std::string& name, const Measured& measured) const {
        const std::optional<double> ratio = ratioOf(name, measured);
        const std::vector<vekbench::Aim> aims = aimsOf(name, measured);
        const bool stated = !aims.empty();
        if (!ratio && !stated && !measured.failed) {
            return;
        }
        std::string line;
        if (measured.failed) {
            line = "          failed";
        } else if (ratio) {
            char figure[32];
            std::snprintf(figure, sizeof figure, "%8.3f x baseline", *ratio);
            line = figure;
        }
        if (!stated) {
            line += "   no aim stated";
        } else {
            for (const vekbench::Aim& aim : aims) {
                line += "   " + judged(aim, figureOf(aim, measured, ratio));
            }
        }
        std::printf("%-50s %s\n", name.c_str(), line.c_str());
    }

    std::map<std::string, Measured> m_measured;
};

// The command line, ended by a null as argv is, asking that the repetitions of all cases run in a
// shuffled order unless it says otherwise: a case and its baseline then meet
// the same drift of the host's speed rather than one that came minutes later.
std::vector<char*> WithInterleavedRepetitions(int argc, char** argv) {
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> arguments(argv, argv + argc);
    const bool stated = std::any_of(arguments.begin(), arguments.end(), [](const char* argument) {
        return std::string_view(argument).starts_with("--benchmark_enable_random_interleaving");
    });
    if (!stated) {
        arguments.insert(arguments.begin() + std::min(argc, 1), interleaved);
    }
    arguments.push_back(nullptr);
    return arguments;
}

}  // namespace

int main(int argc, char** argv) {
    // Freed blocks stay with the process, as in the editor, so that warm
    // rounds reuse memory instead of meeting fresh pages each time
    // (support/ColdAndWarm.h).
    platform::keepFreedMemory();
#ifdef VEK_BENCH_WIDGETS
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
#else
    QCoreApplication application(argc, argv);
#endif
    // Benchmarks never touch the user's own settings, data or logs.
    QTemporaryDir root;
    qputenv("VEK_CONFIG_DIR", QFile::encodeName(root.filePath(QStringLiteral("config"))));
    qputenv("VEK_DATA_DIR", QFile::encodeName(root.filePath(QStringLiteral("data"))));
    qputenv("XDG_STATE_HOME", QFile::encodeName(root.filePath(QStringLiteral("state"))));

    std::vector<char*> arguments = WithInterleavedRepetitions(argc, argv);
    int argumentCount = static_cast<int>(arguments.size()) - 1;
    benchmark::Initialize(&argumentCount, arguments.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
