// Packing a CNT file set of 10000 pages into an HCD file and reading it back
// (open, read the parts, uncompress them), against compressing the same bytes
// with zlib alone.
#include "bench/support/MachinePages.h"
#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdRead.h"

#include <QTemporaryDir>

#include <zlib.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::size_t Pages = 10000;
constexpr std::size_t PatBytes = Pages * 64;

struct FileSet {
    // A header record and the pages.
    std::vector<std::uint8_t> cnt = vekbench::machinePages((Pages + 1) * vekbench::MachinePageSize);
    std::vector<std::uint8_t> pat = vekbench::machinePages(PatBytes);
};

const FileSet& fileSet() {
    static const FileSet files;
    return files;
}

void countBytes(benchmark::State& state) {
    const FileSet& files = fileSet();
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(files.cnt.size() + files.pat.size()));
}

void HcdPackAndRead(benchmark::State& state) {
    const FileSet& files = fileSet();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("pattern.HCD"));
    compile::tagMachineCompileInfo machine;
    machine.knittingSystems = 3;
    machine.cntRecordSize = vekbench::MachinePageSize;
    for (auto _ : state) {
        compile::tagHcdBufferInfo parts;
        parts.parts[0].Alloc(files.cnt);
        parts.parts[1].Alloc(files.pat);
        if (compile::BuildHcdFile(path, parts, machine, {}) != compile::HcdBuildStatus::Built) {
            state.SkipWithError("build failed");
            break;
        }
        std::vector<std::uint8_t> file;
        compile::tagHcdBufferInfo read;
        if (compile::OpenHcdFile(path, file) != compile::HcdOpenStatus::Opened ||
            !compile::ReadHcdParts(file, read) || !compile::UncompressBuffer(read.parts[0]) ||
            !compile::UncompressBuffer(read.parts[1]) || read.parts[0].length != files.cnt.size()) {
            state.SkipWithError("read back failed");
            break;
        }
        benchmark::DoNotOptimize(read.parts[0].data.get());
    }
    countBytes(state);
}

void HcdPackAndReadBaseline(benchmark::State& state) {
    const FileSet& files = fileSet();
    std::vector<std::uint8_t> destination(
        compressBound(static_cast<uLong>(files.cnt.size() + files.pat.size())));
    for (auto _ : state) {
        for (const std::vector<std::uint8_t>* source : {&files.cnt, &files.pat}) {
            uLongf length = static_cast<uLongf>(destination.size());
            if (compress2(destination.data(), &length, source->data(),
                          static_cast<uLong>(source->size()), Z_DEFAULT_COMPRESSION) != Z_OK) {
                state.SkipWithError("compression failed");
                return;
            }
        }
        benchmark::DoNotOptimize(destination.data());
    }
    countBytes(state);
}

}  // namespace

BENCHMARK(HcdPackAndRead)->Name("HcdPackAndRead")->Unit(benchmark::kMillisecond);
BENCHMARK(HcdPackAndReadBaseline)->Name("HcdPackAndRead/baseline")->Unit(benchmark::kMillisecond);
