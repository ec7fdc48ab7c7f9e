// The knitting simulation's replay over any CNT page and YTX bytes and a
// small PAT canvas: the replay refuses or replays them, every line keeps a
// needle for each position, and anything read outside an array is the
// sanitizers' finding.
//
// Input: one byte of machine (bits 0-2: systems 0 to 7, bit 3: stops from
// the yarn stop table), the canvas width - 8 and height - 1 (one byte each,
// taken modulo 57 and 64), its width x height codes, then the page bytes
// behind a 16-bit little-endian length (whole 128-byte pages only), then the
// YTX bytes.

#include "cntformat/CntFile.h"
#include "flatmachine/simulation/KnitReplay.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <span>

namespace {

using vekfuzz::require;

constexpr std::size_t kMaxPages = 64;

std::span<const std::uint8_t> Take(std::span<const std::uint8_t>& input, std::size_t count) {
    const std::span<const std::uint8_t> piece = input.first(std::min(count, input.size()));
    input = input.subspan(piece.size());
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> input(data, size);
    if (input.size() < 3) {
        return 0;
    }
    const std::uint8_t machineByte = input[0];
    const int width = 8 + input[1] % 57;
    const int height = 1 + input[2] % 64;
    input = input.subspan(3);

    QImage pat(width, height, QImage::Format_Indexed8);
    pat.setColorCount(256);
    pat.fill(0);
    for (int y = 0; y < height; ++y) {
        const auto codes = Take(input, static_cast<std::size_t>(width));
        std::copy(codes.begin(), codes.end(), pat.scanLine(y));
    }

    const auto lengthBytes = Take(input, 2);
    const std::size_t length =
        lengthBytes.size() < 2 ? 0 : std::size_t{lengthBytes[0]} | std::size_t{lengthBytes[1]} << 8;
    const auto pageBytes = Take(input, length);
    std::vector<cntfile::tagPellokCntPage> pages;
    for (std::size_t at = 0;
         at + cntfile::CntRecordBytes <= pageBytes.size() && pages.size() < kMaxPages;
         at += cntfile::CntRecordBytes) {
        pages.push_back(cntfile::tagPellokCntPage::FromBytes(
            pageBytes.subspan(at).first<cntfile::CntRecordBytes>()));
    }

    velmar::KnitReplayMachine machine{.systems = machineByte & 7,
                                      .machineNeedle = 8,
                                      .yarnStopMode = (machineByte & 8) != 0 ? 1 : 0,
                                      .yarnStopFix = machineByte >> 4};
    for (std::size_t i = 0; i < machine.yarnStopTable.size(); ++i) {
        machine.yarnStopTable[i] = static_cast<std::uint8_t>(i * 7 + machineByte);
    }
    const velmar::YtxFile ytx{.path = u"FUZZ.YTX"_qs,
                              .bytes = cntfile::Bytes(input.begin(), input.end())};
    velmar::KnitReplay replay(machine);
    const velmar::KnitLoadResult result = replay.LoadKnitData({pages, &pat, ytx}, {});
    require(replay.Lines().size() <= pages.size() * 4);
    if (result.status == velmar::KnitLoadStatus::Loaded) {
        require(replay.NeedleCount() == width + 2 * velmar::KnitReplay::Margin);
    }
    for (const velmar::tagSimulateKnitLine& line : replay.Lines()) {
        require(line.NeedleCount == replay.NeedleCount());
        require(line.Needles().size() == line.NeedleCount);
    }
    return 0;
}
