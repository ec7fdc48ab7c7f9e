#pragma once

#include "compiler/core/PageList.h"
#include "compiler/tests/TestBytes.h"

#include <cstdint>
#include <span>
#include <vector>

// PAT lines as the tests write and compare them: plain byte strings.

inline Bytes PlainLine(std::span<const std::uint8_t> line) {
    return Bytes(line.begin(), line.end());
}

inline std::vector<Bytes> PlainLines(const compile::PatLineList& lines) {
    std::vector<Bytes> plain;
    plain.reserve(lines.size());
    for (const compile::PatLine& line : lines) {
        plain.push_back(PlainLine(line));
    }
    return plain;
}

inline void SetPatLines(compile::PatLineList& lines, const std::vector<Bytes>& plain) {
    lines.clear();
    for (const Bytes& line : plain) {
        lines.emplace_back(line.begin(), line.end());
    }
}

// Appends `line` and returns its number on the pages.
inline std::uint16_t AppendPatLine(compile::PatLineList& lines, std::span<const std::uint8_t> line) {
    lines.emplace_back(line.begin(), line.end());
    return static_cast<std::uint16_t>(lines.size());
}
