// Saving and opening a document's container: a compound file with one 20 MB
// "Contents" stream written atomically and read back whole, against the same
// bytes written atomically and read back as one plain file.
#include "bench/support/ColdAndWarm.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"
#include "platform/support/RegularFile.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using platform::CompoundStream;
using vekbench::Start;

// Times one full save and load per round, through a compound file and through a plain file. Both
// sides take their payload from the static data in Streams() and each writes its own path in one
// shared temporary folder. Within a round the write has to come first, because the read opens the
// file just written. A failed call marks the run as skipped and leaves that round early.
constexpr qsizetype ContentsBytes = 20 << 20;

const std::vector<CompoundStream>& Streams() {
    static const std::vector<CompoundStream> streams = [] {
        // The fixed seed gives the same bytes on each run, so runs stay comparable.
        std::mt19937 generator(20240501);
        QByteArray bytes(ContentsBytes, Qt::Uninitialized);
        for (char& byte : bytes) {
            byte = static_cast<char>(generator());
        }
        return std::vector<CompoundStream>{{platform::kContentsStream.toString(), bytes}};
    }();
    return streams;
}

QString PathOf(const QString& name) {
    // Being static, the folder outlives the call; a local one would be deleted on return, before
    // the path is used.
    static const QTemporaryDir folder;
    return folder.filePath(name);
}

void CountBytes(benchmark::State& state) {
    // The factor 2 counts the write and the read: 2 * 20971520 = 41943040 bytes per iteration.
    state.SetBytesProcessed(state.iterations() * 2 * static_cast<std::int64_t>(ContentsBytes));
}

// Whether a storage call failed, which then ends the benchmark.
template <typename Result>
bool Refused(benchmark::State& state, const Result& result) {
    if (!result) {
        state.SkipWithError(qPrintable(result.error()));
    }
    // True means failure, so the caller's return leaves the round's lambda, not the benchmark
    // function.
    return !result;
}

void CompoundFileRoundTrip(benchmark::State& state, Start start) {
    const QString path = PathOf(QStringLiteral("pattern.VEK"));
    vekbench::RunRounds(state, start, [&] {
        if (Refused(state, platform::writeCompoundFile(path, Streams()))) {
            return;
        }
        // A compound file adds its header and sector tables to the stream, so it is larger than
        // ContentsBytes.
        auto file = platform::CompoundFileReader::open(path, 2 * ContentsBytes);
        if (Refused(state, file)) {
            return;
        }
        const auto contents = file->readStream(platform::kContentsStream, ContentsBytes);
        if (Refused(state, contents)) {
            return;
        }
        benchmark::DoNotOptimize(contents->constData());
    });
    CountBytes(state);
}

void PlainFileRoundTrip(benchmark::State& state, Start start) {
    const QString path = PathOf(QStringLiteral("pattern.bin"));
    vekbench::RunRounds(state, start, [&] {
        if (!platform::writeFileAtomically(path, Streams().front().bytes)) {
            state.SkipWithError("the plain file cannot be written");
            return;
        }
        const std::variant<QByteArray, platform::RegularFileFault> bytes =
            platform::readRegularFile(path, ContentsBytes);
        // get_if yields null when the variant holds a fault, which avoids an exception.
        const QByteArray* read = std::get_if<QByteArray>(&bytes);
        if (read == nullptr) {
            state.SkipWithError("the plain file cannot be read");
            return;
        }
        benchmark::DoNotOptimize(read->constData());
    });
    CountBytes(state);
}

// The container's part of saving and opening a document.
const vekbench::WarmOnly RoundTrip{"CompoundFileRoundTrip", CompoundFileRoundTrip,
                                   PlainFileRoundTrip, vekbench::Aim::Ratio(3)};

}  // namespace
