// The KnitCAD conversion of a 2000-needle design with a 10000-row program,
// its design run-length coded and its program LZSS packed, against merely
// expanding and reading the file into its tables and row records.
#include "bench/support/ColdAndWarm.h"
#include "compiler/convert/knitcad/KnitcadConverter.h"
#include "compiler/convert/knitcad/KnitcadReader.h"
#include "compiler/tests/KnitcadFiles.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <vector>

// The benchmark's own fixtures and runs, apart from the other benchmarks of
// its program.
namespace knitcadconvertbench {

using namespace vekbench;
using namespace compile;
using knitcadtest::Append;
using knitcadtest::Bytes;
using knitcadtest::DesignByte;
using knitcadtest::Page;

constexpr std::size_t kNeedles = 2000;
constexpr std::size_t kRows = 10000;
constexpr std::size_t kLongestRun = 254;

// Stitch values in blocks of 40 needles between the row's two markers.
std::uint8_t DesignByteAt(std::size_t needle) {
    if (needle == 0 || needle + 1 == kNeedles) {
        const int marker = needle == 0 ? 100 : 101;
        return DesignByte(marker, marker);
    }
    const int value = 1 + static_cast<int>(needle / 40 % 7);
    return DesignByte(value, value);
}

// Each file row is two alike bitmap rows, coded as runs of one byte.
Bytes StripedDesignSection() {
    Bytes row{0x03, 0x03};
    for (std::size_t needle = 0; needle < kNeedles; ++needle) {
        row.push_back(DesignByteAt(needle));
    }
    Bytes runs;
    for (std::size_t at = 0; at < row.size();) {
        std::size_t length = 1;
        while (at + length < row.size() && length < kLongestRun && row[at + length] == row[at]) {
            ++length;
        }
        Append(runs, {static_cast<std::uint8_t>(length), row[at]});
        at += length;
    }
    Bytes section = knitcadtest::Start(0xB0);
    for (std::size_t r = 0; r < kRows; ++r) {
        Append(section, runs);
    }
    Append(section, {0x00, 0x03, 0x03, 0x01});
    return section;
}

// Carrier 3 there and back on system 1's front bed, a PAT line a row.
Bytes DesignFile() {
    Page page;
    page.Set(3, 1).KnitsFront().Or(4, 0x02).Set(40, 0x01);
    return knitcadtest::File({StripedDesignSection(),
                              knitcadtest::CarrierSetSection({{1, {{1, 3, 0}}}}),
                              knitcadtest::LzssProgramSection(0, std::vector<Page>(kRows, page)),
                              knitcadtest::ProgramSection(9, {})});
}

const Bytes& SharedFile() {
    static const Bytes file = DesignFile();
    return file;
}

void Convert(benchmark::State& state, Start start) {
    const Bytes& file = SharedFile();
    RunRounds(state, start, [&] {
        KnitcadConverter converter(2, ShimaControlParams{});
        KnitcadParts parts;
        if (converter.Convert(file, parts) != KnitcadStatus::Converted) {
            state.SkipWithError("the design was not converted");
            return;
        }
        benchmark::DoNotOptimize(parts.cnt.data());
    });
}

void ExpandAndRead(benchmark::State& state, Start start) {
    const Bytes& file = SharedFile();
    RunRounds(state, start, [&] {
        KnitcadDesignFile read;
        if (ReadKnitcadFile(file, read, KnitcadReport{}) != KnitcadStatus::Converted ||
            read.records.size() != kRows) {
            state.SkipWithError("the design was not read");
            return;
        }
        benchmark::DoNotOptimize(read.records.data());
    });
}

const WarmOnly Conversion{"ConvertShimaKnitcadToCnt", Convert, ExpandAndRead, Aim::Ratio(5)};

}  // namespace knitcadconvertbench
