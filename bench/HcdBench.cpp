// Packing the machine file set of a compiled 1000 x 5000 swatch into an HCD
// file (every file read, its part compressed, the thumbnail made, the file
// built and written), against zlib's one-call compression of the same files.
#include "bench/support/ColdAndWarm.h"
#include "bench/support/CompiledSwatch.h"
#include "compiler/exports/CompileImpl.h"

#include <QFile>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using vekbench::CompiledSwatch;
using vekbench::Start;

constexpr compile::PellokTypeEnum ThreeSystems{3};

// The swatch compiled once for the whole run, with the bytes of every file
// of its set.
class CompiledFileSet {
public:
    CompiledFileSet() : m_failure(m_swatch.Compile()) {
        for (const QStringList& extensions : {CompiledSwatch::Inputs, CompiledSwatch::Outputs}) {
            for (const QString& extension : extensions) {
                QFile file(m_swatch.Path(extension));
                if (!file.open(QIODevice::ReadOnly)) {
                    m_failure = u"cannot read the swatch's "_qs + extension;
                    return;
                }
                m_files.push_back(file.readAll());
            }
        }
    }

    // What went wrong making the set; empty when it is whole.
    const QString& Failure() const { return m_failure; }
    QString BasePath() const { return m_swatch.BasePath(); }
    const std::vector<QByteArray>& Files() const { return m_files; }

    std::int64_t ByteCount() const {
        std::int64_t count = 0;
        for (const QByteArray& file : m_files) {
            count += file.size();
        }
        return count;
    }

private:
    CompiledSwatch m_swatch;
    QString m_failure;
    std::vector<QByteArray> m_files;
};

const CompiledFileSet& TheFileSet() {
    static const CompiledFileSet files;
    return files;
}

// The file set, or nothing with the benchmark skipped.
const CompiledFileSet* FileSetFor(benchmark::State& state) {
    const CompiledFileSet& files = TheFileSet();
    if (!files.Failure().isEmpty()) {
        state.SkipWithError(qPrintable(files.Failure()));
        return nullptr;
    }
    return &files;
}

void CountBytes(benchmark::State& state, const CompiledFileSet& files) {
    state.SetBytesProcessed(state.iterations() * files.ByteCount());
}

void HcdPack(benchmark::State& state, Start start) {
    const CompiledFileSet* files = FileSetFor(state);
    if (files == nullptr) {
        return;
    }
    vekbench::RunRounds(state, start, [&] {
        compile::tagMachineCompileInfo info;
        if (compile::CCompileImpl::CF_1(files->BasePath(), info, {}, {}, ThreeSystems) != 1) {
            state.SkipWithError("the pack failed");
        }
    });
    CountBytes(state, *files);
}

void HcdPackBaseline(benchmark::State& state, Start start) {
    const CompiledFileSet* files = FileSetFor(state);
    if (files == nullptr) {
        return;
    }
    qsizetype largest = 0;
    for (const QByteArray& file : files->Files()) {
        largest = std::max(largest, file.size());
    }
    std::vector<Bytef> destination(compressBound(static_cast<uLong>(largest)));
    vekbench::RunRounds(state, start, [&] {
        for (const QByteArray& file : files->Files()) {
            uLongf length = static_cast<uLongf>(destination.size());
            if (compress2(destination.data(), &length,
                          reinterpret_cast<const Bytef*>(file.constData()),
                          static_cast<uLong>(file.size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
                state.SkipWithError("compression failed");
                return;
            }
            benchmark::DoNotOptimize(destination.data());
        }
    });
    CountBytes(state, *files);
}

// Reading the files, the thumbnail and the file's frame cost little beside
// compressing every file.
const vekbench::ColdAndWarm Pack{"HcdPack", HcdPack, HcdPackBaseline, vekbench::Aim::Ratio(1.5),
                                 vekbench::Aim::Ratio(1.5)};

}  // namespace
