// Converting a Stoll program of 10000 knit rows on 2000 needles, two
// carriers taking turns, into its CNT and PAT parts, with the carriers placed
// and checked, against reading its two files and expanding the jacquard rows
// into the PAT image.
#include "bench/support/ColdAndWarm.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/convert/stoll/JacquardFile.h"
#include "compiler/convert/stoll/SintralLineTable.h"
#include "compiler/convert/stoll/StollConverter.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace stollconvertbench {

using namespace compile::stoll;
using vekbench::Aim;
using vekbench::Start;

constexpr int kRows = 10000;
// Every 50th row carrier B knits the middle of the bed.
constexpr int kSecondCarrierEvery = 50;

QByteArray ProgramText() {
    QByteArray text = "1 YG:1=A 2=B/;\n2 Y-1A:F1B; Y-2A:F1Y;\n3 JA1=1\n";
    for (int row = 1; row <= kRows; ++row) {
        const bool second = row % kSecondCarrierEvery == 0;
        text += QByteArray::number(row * 10) + (row % 2 == 1 ? " >> " : " << ") +
                (second ? "Y:B; S:<1><1>Y-0; S1\n" : "Y:A; S:<1><1>B-0; S1\n");
    }
    return text + QByteArray::number(kRows * 10 + 10) + " END\n";
}

QByteArray JacquardText() {
    QByteArray text;
    for (int line = 1; line <= kRows; ++line) {
        const QByteArray pattern =
            line % kSecondCarrierEvery == 0 ? "500.1000Y500." : "10.1980B10.";
        text += QByteArray::number(line) + ' ' + pattern + '-' + pattern + '\n';
    }
    return text;
}

// The program's two files in a folder of their own.
class ProgramFiles {
public:
    ProgramFiles() : m_name(m_folder.filePath(QStringLiteral("SWEATER"))) {
        write(m_name + QStringLiteral(".jac"), JacquardText());
        write(StollConverter::ProgramPathOf(m_name, 2), ProgramText());
    }

    const QString& Name() const { return m_name; }

private:
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
    }

    QTemporaryDir m_folder;
    QString m_name;
};

void Convert(benchmark::State& state, Start start) {
    const ProgramFiles files;
    const StollDiagnostics silent;
    std::size_t pages = 0;
    vekbench::RunRounds(state, start, [&] {
        StollParts parts;
        if (ConvertStollProgramToCnt(files.Name(), 2, {}, parts, silent) !=
            StollStatus::Converted) {
            state.SkipWithError("the program does not convert");
        }
        pages = parts.cnt.size() / compile::CntPageBytes - 1;
        benchmark::DoNotOptimize(parts.cnt.data());
    });
    // Each row's page, the page before the first, and the carrier moves.
    state.counters["pages"] = static_cast<double>(pages);
}

void ReadAndExpand(benchmark::State& state, Start start) {
    const ProgramFiles files;
    vekbench::RunRounds(state, start, [&] {
        SintralLineTable lines;
        StollJacquardFile jacquard;
        if (!lines.LoadProgramLines(StollConverter::ProgramPathOf(files.Name(), 2)) ||
            jacquard.ReadJacquardFile(files.Name() + QStringLiteral(".jac")) != 0) {
            state.SkipWithError("the files do not read");
        }
        benchmark::DoNotOptimize(jacquard.BuildPatImage());
    });
}

const vekbench::WarmOnly Converting{"StollConvert", Convert, ReadAndExpand, Aim::Ratio(5)};

}  // namespace stollconvertbench
