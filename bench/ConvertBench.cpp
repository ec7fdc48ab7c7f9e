// The Converting stage over a 2000 x 10000 pattern whose every tenth row
// holds a micro colour of a four-row UWD item (13000 rows come out),
// against copying the same number of bytes as the expanded canvases into
// fresh memory.
#include "bench/support/ColdAndWarm.h"
#include "compiler/assist/CompileAssist.h"
#include "compiler/core/CompileCore.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

namespace {

using vekbench::Start;

constexpr std::uint32_t kWidth = 2000;
constexpr std::uint32_t kRows = 10000;
constexpr std::uint8_t kMicro = 125;
constexpr int kUwdItem = 1;
constexpr int kUwdRows = 4;

struct MicroPattern {
    compile::tagHcdBufferInfo set;
    compile::tagMachineCompileInfo machine;
    compile::tagMachineCompileParameter options;

    MicroPattern() {
        compile::tagDataBufferInfo& knit = set.parts[compile::KnitImageSlot];
        knit.Create(kWidth, kRows, 1);
        set.parts[compile::IntarsiaImageSlot].Create(kWidth, kRows, 0);
        set.parts[compile::JacquardImageSlot].Create(kWidth, kRows, 0);
        compile::tagDataBufferInfo& funcLine = set.parts[compile::FuncLineImageSlot];
        funcLine.Create(compile::FuncLineColumns, kRows, 0);
        funcLine.SetAt(kRows - 1,
                       compile::CCompileAssist::GetFuncOffset(compile::funcline::kEndMark), 1);
        for (std::uint32_t row = 0; row < kRows; row += 10) {
            for (std::uint32_t needle = 0; needle < kWidth; needle += 2) {
                knit.SetAt(row, needle, kMicro);
            }
            funcLine.SetAt(
                row, compile::CCompileAssist::GetFuncOffset(compile::funcline::kUserMicroGroup),
                kUwdItem);
        }
        compile::tagDataBufferInfo& uwd = set.parts[compile::UwdSlot];
        uwd.Alloc(compile::UwdBlockBytes);
        for (int uwdRow = 0; uwdRow < kUwdRows; ++uwdRow) {
            uwd.SetByte(static_cast<std::uint32_t>(uwdRow) *
                                static_cast<std::uint32_t>(compile::UwdRowBytes) +
                            (kMicro - compile::FirstUserMicroColor),
                        static_cast<std::uint8_t>(uwdRow + 1));
        }
    }
};

// The stage only reads the pattern.
MicroPattern& ThePattern() {
    static MicroPattern pattern;
    return pattern;
}

// The height the stage gives 13000 rows: the end row rounded up to 256
// rows, then grown by 128 at a time.
constexpr std::uint32_t kExpandedHeight = 13056;

// The bytes of the expanded canvases: three of the pattern's width and the
// function lines.
std::size_t ExpandedBytes() {
    return (3 * std::size_t{kWidth} + compile::FuncLineColumns) * kExpandedHeight;
}

void Convert(benchmark::State& state, Start start) {
    MicroPattern& pattern = ThePattern();
    vekbench::RunRounds(state, start, [&] {
        compile::tagHcdBufferInfo output;
        compile::CCompileCore core;
        if (!core.Convert(pattern.set, pattern.machine, pattern.options, output) ||
            output.parts[compile::KnitImageSlot].height != kExpandedHeight) {
            state.SkipWithError("the conversion failed");
        }
        benchmark::DoNotOptimize(output.parts[compile::KnitImageSlot].data.get());
    });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(ExpandedBytes()));
}

void ConvertBaseline(benchmark::State& state, Start start) {
    const std::size_t bytes = ExpandedBytes();
    const std::unique_ptr<std::uint8_t[]> source(new std::uint8_t[bytes]);
    std::memset(source.get(), 1, bytes);
    vekbench::RunRounds(state, start, [&] {
        const std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[bytes]);
        std::memcpy(copy.get(), source.get(), bytes);
        benchmark::DoNotOptimize(copy.get());
    });
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}

const vekbench::ColdAndWarm Converting{"Convert", Convert, ConvertBaseline};

}  // namespace
