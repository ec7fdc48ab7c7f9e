#pragma once

// Pages as a compile leaves them: a short head with the page number and
// carriage settings, then needle codes in runs, the pattern repeating with
// small changes from page to page.

#include "platform/support/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace vekbench {

inline constexpr std::size_t MachinePageSize = 580;

inline std::vector<std::uint8_t> machinePages(std::size_t byteCount) {
    constexpr std::size_t pageHead = 20;
    std::mt19937 generator(20240501);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(byteCount + MachinePageSize);
    std::vector<std::uint8_t> row(MachinePageSize - pageHead);
    for (std::uint32_t page = 0; bytes.size() < byteCount; ++page) {
        if (page % 8 == 0) {
            for (std::size_t at = 0; at < row.size();) {
                const auto code = static_cast<std::uint8_t>(generator() % 6);
                const std::size_t run = 1 + generator() % 24;
                for (std::size_t i = 0; i < run && at < row.size(); ++i) {
                    row[at++] = code;
                }
            }
        }
        row[generator() % row.size()] = static_cast<std::uint8_t>(generator() % 6);
        std::array<std::uint8_t, pageHead> head{};
        platform::storeLe16(head, 0, static_cast<std::uint16_t>(page));
        head[4] = static_cast<std::uint8_t>(page % 2 + 1);
        head[6] = static_cast<std::uint8_t>(generator() % 16);
        bytes.insert(bytes.end(), head.begin(), head.end());
        bytes.insert(bytes.end(), row.begin(), row.end());
    }
    bytes.resize(byteCount);
    return bytes;
}

}  // namespace vekbench
