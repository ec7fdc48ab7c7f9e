// Compiling a plain 1000-needle, 5000-row pattern into its machine file set,
// against merely reading the same inputs and writing outputs of the same size.
#include "cntcompiler/tests/InProcessCompile.h"
#include "cntcompiler/tests/TestBitmap.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr std::uint32_t Needles = 1000;
constexpr std::uint32_t Rows = 5000;
constexpr std::uint8_t Jersey = 1;
constexpr std::uint8_t Carrier = 3;
constexpr std::uint32_t FirstCarrierColumn = 59;

const QStringList Inputs{u"BMP"_qs, u"OPT"_qs, u"INA"_qs, u"YSY"_qs};
const QStringList Outputs{u"PAT"_qs, u"SET"_qs, u"PRM"_qs, u"CNT"_qs};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        qFatal("cannot write %s", qPrintable(path));
    }
}

QByteArray Bytes(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// The pattern's folder, made once for the whole run.
class Swatch {
public:
    Swatch() {
        pellok::test::TestBitmap knit(Needles, Rows);
        pellok::test::TestBitmap options(110, Rows);
        for (std::uint32_t row = 0; row < Rows; ++row) {
            knit.FillRow(row, Jersey);
            options.Set(FirstCarrierColumn, row, Carrier);
        }
        WriteFile(Path(u"BMP"_qs), Bytes(knit.File()));
        WriteFile(Path(u"OPT"_qs), Bytes(options.File()));
        WriteFile(Path(u"INA"_qs), Bytes(pellok::test::TestBitmap(Needles, Rows).File()));
        QByteArray sides(16, '\0');
        sides[Carrier - 1] = 1;
        WriteFile(Path(u"YSY"_qs), sides);
    }

    QString Path(const QString& extension) const {
        return QDir(m_folder.path()).filePath(u"swatch."_qs + extension);
    }

    // Answers the messages of a failed compile, empty on success.
    QString Compile() const {
        const pellok::test::InProcessResult result = pellok::test::CompileInProcess(
            {u"FILE="_qs + Path(u"BMP"_qs), u"QUIET=1"_qs, u"LANGUAGE=english"_qs});
        return result.succeeded ? QString() : QString::fromStdString(result.log).right(400);
    }

    qint64 OutputSize(const QString& extension) const { return QFile(Path(extension)).size(); }

private:
    QTemporaryDir m_folder;
};

const Swatch& TheSwatch() {
    static const Swatch swatch;
    return swatch;
}

void CountCells(benchmark::State& state) {
    state.counters["cells/s"] = benchmark::Counter(static_cast<double>(Needles) * Rows,
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

void Pellok3Compile(benchmark::State& state) {
    const Swatch& swatch = TheSwatch();
    for (auto _ : state) {
        if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
            state.SkipWithError(qPrintable(failure));
            break;
        }
    }
    CountCells(state);
}

// Reads every input whole and writes as many bytes as the compile writes.
void Pellok3CompileBaseline(benchmark::State& state) {
    const Swatch& swatch = TheSwatch();
    if (const QString failure = swatch.Compile(); !failure.isEmpty()) {
        state.SkipWithError(qPrintable(failure));
        return;
    }
    std::vector<qint64> sizes;
    for (const QString& extension : Outputs) {
        sizes.push_back(swatch.OutputSize(extension));
    }
    for (auto _ : state) {
        for (const QString& extension : Inputs) {
            QFile input(swatch.Path(extension));
            if (!input.open(QIODevice::ReadOnly)) {
                state.SkipWithError("cannot read an input");
                return;
            }
            benchmark::DoNotOptimize(input.readAll().size());
        }
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            WriteFile(swatch.Path(u"copy."_qs + Outputs[static_cast<qsizetype>(i)]),
                      QByteArray(sizes[i], '\1'));
        }
    }
    CountCells(state);
}

BENCHMARK(Pellok3Compile)->Name("Pellok3Compile")->Unit(benchmark::kMillisecond);
BENCHMARK(Pellok3CompileBaseline)->Name("Pellok3Compile/baseline")->Unit(benchmark::kMillisecond);

}  // namespace
