#pragma once

// What the knitting replay's fuzz target makes of its input bytes: a small
// PAT canvas, pages, a machine and YTX bytes. The tests replay the seeds
// through it too.
//
// Input: one byte of machine (bits 0-2: systems 0 to 7, bit 3: stops from
// the yarn stop table), the canvas width - 8 and height - 1 (one byte each,
// taken modulo 57 and 64), its width x height codes, then the page bytes
// behind a 16-bit little-endian length (whole 128-byte pages only), then the
// YTX bytes.

#include "cntformat/CntFile.h"
#include "flatmachine/simulation/KnitReplay.h"

#include <QImage>

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

namespace vekfuzz {

struct KnitReplayInput {
    static constexpr std::size_t MaxPages = 64;

    QImage pat;
    std::vector<cntfile::tagPellokCntPage> pages;
    velmar::KnitReplayMachine machine;
    velmar::YtxFile ytx;
};

namespace knitreplayinput {

inline std::span<const std::uint8_t> Take(std::span<const std::uint8_t>& input, std::size_t count) {
    const std::span<const std::uint8_t> piece = input.first(std::min(count, input.size()));
    input = input.subspan(piece.size());
    return piece;
}

}  // namespace knitreplayinput

// Nothing for fewer than three bytes.
inline std::optional<KnitReplayInput> ReadKnitReplayInput(std::span<const std::uint8_t> input) {
    using knitreplayinput::Take;
    if (input.size() < 3) {
        return std::nullopt;
    }
    const std::uint8_t machineByte = input[0];
    const int width = 8 + input[1] % 57;
    const int height = 1 + input[2] % 64;
    input = input.subspan(3);

    KnitReplayInput read;
    read.pat = QImage(width, height, QImage::Format_Indexed8);
    read.pat.setColorCount(256);
    read.pat.fill(0);
    for (int y = 0; y < height; ++y) {
        const auto codes = Take(input, static_cast<std::size_t>(width));
        std::copy(codes.begin(), codes.end(), read.pat.scanLine(y));
    }

    const auto lengthBytes = Take(input, 2);
    const std::size_t length =
        lengthBytes.size() < 2 ? 0 : std::size_t{lengthBytes[0]} | std::size_t{lengthBytes[1]} << 8;
    const auto pageBytes = Take(input, length);
    for (std::size_t at = 0; at + cntfile::CntRecordBytes <= pageBytes.size() &&
                             read.pages.size() < KnitReplayInput::MaxPages;
         at += cntfile::CntRecordBytes) {
        read.pages.push_back(cntfile::tagPellokCntPage::FromBytes(
            pageBytes.subspan(at).first<cntfile::CntRecordBytes>()));
    }

    read.machine = {.systems = machineByte & 7,
                    .machineNeedle = 8,
                    .yarnStopMode = (machineByte & 8) != 0 ? 1 : 0,
                    .yarnStopFix = machineByte >> 4};
    for (std::size_t i = 0; i < read.machine.yarnStopTable.size(); ++i) {
        read.machine.yarnStopTable[i] = static_cast<std::uint8_t>(i * 7 + machineByte);
    }
    read.ytx = {.path = u"FUZZ.YTX"_qs, .bytes = cntfile::Bytes(input.begin(), input.end())};
    return read;
}

}  // namespace vekfuzz
