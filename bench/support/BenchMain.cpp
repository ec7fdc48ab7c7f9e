// Runs the benchmarks, then prints every benchmark named "<case>" as a ratio
// to the one named "<case>/baseline" of the same run, so that results compare
// across machines and loads, with the ratio the case aims at when it sets its
// "aim" counter. Names are taken without the iteration count that a fixed
// count adds to them.
//
// Built twice: with VEK_BENCH_WIDGETS for benchmarks of windows, which need a
// widget application (on the offscreen platform unless QT_QPA_PLATFORM names
// another), and without it for all others.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#ifdef VEK_BENCH_WIDGETS
#include <QApplication>
#else
#include <QCoreApplication>
#endif

#include <malloc.h>

#include <cstdio>
#include <limits>
#include <map>
#include <string>

namespace {

// glibc's upper limit for the size of blocks taken from the heap.
constexpr int LargestHeapBlock = 32 << 20;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Of repeated runs, their mean stands for the case.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "mean") {
                continue;
            }
            m_times[nameOf(run)] = run.GetAdjustedRealTime();
            if (const auto aim = run.counters.find("aim"); aim != run.counters.end()) {
                m_aims[nameOf(run)] = aim->second.value;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string suffix = "/baseline";
        for (const auto& [name, time] : m_times) {
            const auto baseline = m_times.find(name + suffix);
            if (baseline == m_times.end() || baseline->second <= 0) {
                continue;
            }
            std::printf("%-50s %8.3f x baseline", name.c_str(), time / baseline->second);
            if (const auto aim = m_aims.find(name); aim != m_aims.end()) {
                std::printf("  (aim: at most %.3g x)", aim->second);
            }
            std::printf("\n");
        }
    }

private:
    static std::string nameOf(const Run& run) {
        const std::string& args = run.run_name.args;
        return args.empty() ? run.run_name.function_name : run.run_name.function_name + '/' + args;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_aims;
};

}  // namespace

int main(int argc, char** argv) {
    // Freed blocks stay with the process, as in a program that runs on, so
    // that warm rounds reuse memory instead of meeting fresh pages each time
    // (support/ColdAndWarm.h).
    mallopt(M_MMAP_THRESHOLD, LargestHeapBlock);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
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

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
