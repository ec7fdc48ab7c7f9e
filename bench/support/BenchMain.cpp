// Runs the benchmarks, then prints every benchmark named "<case>" as a ratio
// to the one named "<case>/baseline" of the same run, so that results compare
// across machines and loads.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const std::string suffix = "/baseline";
        for (const auto& [name, time] : m_times) {
            const auto baseline = m_times.find(name + suffix);
            if (baseline != m_times.end() && baseline->second > 0) {
                std::printf("%-50s %8.3f x baseline\n", name.c_str(), time / baseline->second);
            }
        }
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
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
