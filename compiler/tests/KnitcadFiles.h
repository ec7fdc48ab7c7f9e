#pragma once

#include "compiler/tests/TestBytes.h"
#include "tests/support/LzssPacking.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

// KnitCAD design files made for tests, section by section as the converter
// reads them.
namespace knitcadtest {

using ::Bytes;

// Byte by byte: GCC 12 takes a range insert behind a short vector for an
// overflow.
inline void Append(Bytes& bytes, const Bytes& more) {
    bytes.reserve(bytes.size() + more.size());
    for (const std::uint8_t b : more) {
        bytes.push_back(b);
    }
}

inline void AppendText(Bytes& bytes, std::string_view text) {
    for (const char c : text)
        bytes.push_back(static_cast<std::uint8_t>(c));
}

// "START", the head's end mark, zeros and the copyright text.
inline Bytes Head() {
    Bytes head;
    AppendText(head, "START\r");
    head.resize(200, ' ');
    AppendText(head, "END\r\r");
    head.resize(300, 0);
    AppendText(head, std::string_view("Copyright SHIMA SEIKI KNICAD\0", 29));
    head.resize(620, 0);
    return head;
}

inline Bytes Start(std::uint8_t code) {
    return {0x00, 0x80, 0x00, 0x02, code};
}

// A section: its code, its body, its end marker and two padding bytes.
inline Bytes Section(std::uint8_t code, const Bytes& body) {
    Bytes section = Start(code);
    Append(section, body);
    Append(section, {0x03, 0x03, 0x01, 0xAA, 0xAA});
    return section;
}

// The design byte that holds a value of an even bitmap row and of the odd
// row above it (0 to 7, plus 100 for a marker).
inline std::uint8_t DesignByte(int even, int odd) {
    const auto reversed = [](int bits) { return (bits & 1) << 2 | (bits & 2) | (bits & 4) >> 2; };
    return static_cast<std::uint8_t>(reversed(even % 100) << 5 | reversed(odd % 100) << 2 |
                                     (even >= 100 ? 2 : 0) | (odd >= 100 ? 1 : 0));
}

// A design section from bitmap rows, taken two at a time (an odd count gets
// an empty row on top).
inline Bytes DesignBody(std::vector<std::vector<int>> rows) {
    if (rows.size() % 2 != 0) {
        rows.emplace_back(rows.front().size(), 0);
    }
    Bytes body;
    for (std::size_t r = 0; r < rows.size(); r += 2) {
        Append(body, {0x03, 0x03});
        for (std::size_t n = 0; n < rows[r].size(); ++n) {
            body.push_back(DesignByte(rows[r][n], rows[r + 1][n]));
        }
    }
    return body;
}

inline Bytes DesignSection(const std::vector<std::vector<int>>& rows) {
    return Section(0xE1, DesignBody(rows));
}

// The same design run-length coded: one run a byte, then the end marker
// as it is.
inline Bytes RunLengthDesignSection(const std::vector<std::vector<int>>& rows) {
    Bytes section = Start(0xB0);
    for (const std::uint8_t b : DesignBody(rows)) {
        Append(section, {1, b});
    }
    Append(section, {0x00, 0x03, 0x03, 0x01});
    return section;
}

// Carrier-set items: a set number, then each entry's system and carriers.
struct CarrierSetEntry {
    int system;
    int first;
    int second;
};
struct CarrierSet {
    int number;
    std::vector<CarrierSetEntry> entries;
};

inline Bytes CarrierSetSection(const std::vector<CarrierSet>& sets) {
    Bytes body{0x03, 0x03};
    for (const CarrierSet& set : sets) {
        const int n = set.number;
        Append(body, {static_cast<std::uint8_t>(0x80 | (n / 100 % 10)),
                      static_cast<std::uint8_t>((n / 10 % 10) << 4 | n % 10)});
        for (const CarrierSetEntry& entry : set.entries) {
            Append(body, {static_cast<std::uint8_t>(entry.system << 4),
                          static_cast<std::uint8_t>(entry.second << 4 | entry.first)});
        }
    }
    return Section(0xE8, body);
}

// Repeat counts by index 1 to 30.
inline Bytes RepeatSection(const std::vector<std::pair<int, int>>& counts) {
    Bytes body{0x03, 0x03};
    for (int n = 1; n <= 30; ++n) {
        int count = 0;
        for (const auto& [index, value] : counts) {
            count = index == n ? value : count;
        }
        Append(body, {static_cast<std::uint8_t>(0x80 + n),
                      static_cast<std::uint8_t>((count / 10) << 4 | count % 10)});
    }
    return Section(0xF5, body);
}

// Yarn start group 1: the left and the right slots' carrier pairs.
using StartSlots = std::array<std::array<int, 2>, 8>;
inline Bytes YarnStartSection(const StartSlots& left, const StartSlots& right,
                              std::uint8_t thirdByte = 0) {
    Bytes body(13, 0);
    body[7] = 128;
    for (const auto& [selector, side] : {std::pair{0x81, &left}, std::pair{0x82, &right}}) {
        Append(body, {0x03, 0x03, static_cast<std::uint8_t>(selector)});
        for (const auto& pair : *side) {
            Append(body, {static_cast<std::uint8_t>(0x80 + pair[0]),
                          static_cast<std::uint8_t>(0x80 + pair[1]), thirdByte});
        }
    }
    return Section(0xCC, body);
}

// A page of `records` records of 22 bytes, each with its mark; the fields
// are set byte by byte.
struct Page {
    Bytes bytes;

    explicit Page(std::size_t records = 2) : bytes(22 * records, 0) {
        for (std::size_t k = 0; k < records; ++k) {
            bytes[22 * k] = static_cast<std::uint8_t>(0x81 + k);
        }
    }
    Page& Set(std::size_t at, std::uint8_t value) {
        bytes[at] = value;
        return *this;
    }
    Page& Or(std::size_t at, std::uint8_t bits) {
        bytes[at] = static_cast<std::uint8_t>(bytes[at] | bits);
        return *this;
    }
    // Systems 1 and 2 bring no carrier.
    Page& NoCarriers() { return Or(4, 0x03); }
    // System 1 knits on its front bed.
    Page& KnitsFront() { return Set(28, 1).Set(27, 1); }
    Page& CallsSubProgram(int number) { return Or(9, static_cast<std::uint8_t>(number)); }
};

// The bytes of a program section behind its code, without its tail.
inline Bytes ProgramBody(int number, const std::vector<Page>& pages) {
    Bytes body(4 + 15, 0);
    body[0] = 0x03;
    body[1] = 0x03;
    body[2] = 0xC0;
    body[3] = static_cast<std::uint8_t>(number);
    for (const Page& page : pages) {
        Append(body, page.bytes);
    }
    return body;
}

inline Bytes ProgramSection(int number, const std::vector<Page>& pages) {
    Bytes section = Start(0xF0);
    Append(section, ProgramBody(number, pages));
    Append(section, {0x00, 0x03, 0x03, 0x01, 0xAA});
    return section;
}

// The same program LZSS packed: its stated length counts four bytes more.
inline Bytes LzssProgramSection(int number, const std::vector<Page>& pages) {
    const Bytes body = ProgramBody(number, pages);
    Bytes section = Start(0xB1);
    const std::uint32_t stated = static_cast<std::uint32_t>(body.size() + 4);
    for (int k = 0; k < 4; ++k) {
        section.push_back(static_cast<std::uint8_t>(stated >> (8 * k)));
    }
    Append(section, vektest::PackLzss(body));
    Append(section, {0x00, 0x03, 0x03, 0x01, 0xAA});
    return section;
}

inline Bytes File(std::initializer_list<Bytes> sections) {
    Bytes file = Head();
    for (const Bytes& section : sections) {
        Append(file, section);
    }
    return file;
}

// A design of one row of `needles` plain stitches between two markers.
inline std::vector<int> MarkedRow(std::size_t needles) {
    std::vector<int> row(needles, 1);
    row.front() = 100;
    row.back() = 101;
    return row;
}

}  // namespace knitcadtest
