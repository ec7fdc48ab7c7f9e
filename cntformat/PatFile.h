#pragma once

#include "cntformat/CntBytes.h"
#include "cntformat/FormatLimit.h"
#include "platform/support/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The PAT file: needle-selection lines, two 4-bit needle codes a byte with
// the even needle in the high nibble. The first line slot holds the width
// and line count words; line r (from 1) starts at r x line bytes.
namespace cntfile {

using PatLine = std::vector<std::uint8_t>;  // one code (0 to 15) per needle

struct PatFile {
    std::uint16_t width = 0;     // needles a line, as the header gives it
    std::vector<PatLine> lines;  // line r at index r - 1

    // Line `number` (from 1) or nothing when the file has no such line.
    std::optional<std::span<const std::uint8_t>> Line(std::size_t number) const {
        if (number == 0 || number > lines.size()) {
            return std::nullopt;
        }
        return std::span<const std::uint8_t>(lines[number - 1]);
    }

    friend bool operator==(const PatFile&, const PatFile&) = default;
};

inline constexpr std::size_t PatLineBytes(std::size_t width) {
    return (width + 1) / 2;
}

// The codes of `width` needles from a line's bytes; the caller gives at
// least PatLineBytes(width) bytes.
inline PatLine DecodePatLine(std::span<const std::uint8_t> bytes, std::size_t width) {
    PatLine codes(width);
    for (std::size_t i = 0; i < width; ++i) {
        const std::uint8_t byte = bytes[i / 2];
        codes[i] = static_cast<std::uint8_t>(i % 2 == 0 ? byte >> 4 : byte & 0x0F);
    }
    return codes;
}

// Codes above 15 are the caller's fault to avoid; WritePatFile refuses them.
inline Bytes EncodePatLine(std::span<const std::uint8_t> codes) {
    Bytes bytes(PatLineBytes(codes.size()), 0);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const auto code = static_cast<std::uint8_t>(codes[i] & 0x0F);
        bytes[i / 2] = static_cast<std::uint8_t>(bytes[i / 2] | (i % 2 == 0 ? code << 4 : code));
    }
    return bytes;
}

// A PAT file read where its bytes lie, each line decoded only when asked
// for: a reader that looks at a few lines does not pay for all of them. The
// bytes outlive the view.
class PatFileView {
public:
    // Width, line count, then the lines; refused when the file is shorter
    // than its four size bytes or than (line count + 1) x line bytes.
    static std::optional<PatFileView> Of(std::span<const std::uint8_t> file) {
        if (file.size() < 4) {
            return std::nullopt;
        }
        const PatFileView view(file);
        if (file.size() < (view.LineCount() + 1) * PatLineBytes(view.Width())) {
            return std::nullopt;
        }
        return view;
    }

    std::uint16_t Width() const { return platform::loadLe16(m_file, 0); }
    std::size_t LineCount() const { return platform::loadLe16(m_file, 2); }

    // The codes of line `number` (from 1); nothing when the file has no such line.
    std::optional<PatLine> Line(std::size_t number) const {
        if (number == 0 || number > LineCount()) {
            return std::nullopt;
        }
        return DecodePatLine(LineBytes(number), Width());
    }

    // The packed bytes of line `number` (from 1); empty when the file has no
    // such line.
    std::span<const std::uint8_t> LineBytes(std::size_t number) const {
        if (number == 0 || number > LineCount()) {
            return {};
        }
        const std::size_t lineBytes = PatLineBytes(Width());
        return m_file.subspan(number * lineBytes, lineBytes);
    }

private:
    explicit PatFileView(std::span<const std::uint8_t> file) : m_file(file) {}

    std::span<const std::uint8_t> m_file;
};

// The whole file decoded, refused as PatFileView::Of refuses it.
inline std::optional<PatFile> ReadPatFile(std::span<const std::uint8_t> file) {
    const std::optional<PatFileView> view = PatFileView::Of(file);
    if (!view) {
        return std::nullopt;
    }
    PatFile pat;
    pat.width = view->Width();
    pat.lines.reserve(view->LineCount());
    for (std::size_t r = 1; r <= view->LineCount(); ++r) {
        pat.lines.push_back(*view->Line(r));
    }
    return pat;
}

// The header counts the lines in 16 bits.
inline constexpr std::size_t MaxPatLines = 65535;
// The header's 16-bit width word holds the needles of a line rounded up to even.
inline constexpr std::size_t MaxPatLineNeedles = 65534;

// The compile's PAT file for lines of `width` needles: the header width is
// rounded up to even and an odd file length is padded with one zero byte.
// Lines narrower than 7 needles are refused, because their line slot could
// not hold the header's four size bytes.
inline Checked<Bytes> WritePatFile(std::size_t width, std::span<const PatLine> lines) {
    const std::size_t lineBytes = PatLineBytes(width);
    if (lineBytes < 4) {
        return FormatLimit::PatLineTooNarrow;
    }
    if (width > MaxPatLineNeedles) {
        return FormatLimit::PatLineTooWide;
    }
    if (lines.size() > MaxPatLines) {
        return FormatLimit::PatTooManyLines;
    }
    std::array<std::uint8_t, 4> sizes{};
    platform::storeLe16(sizes, 0, static_cast<std::uint16_t>(2 * lineBytes));
    platform::storeLe16(sizes, 2, static_cast<std::uint16_t>(lines.size()));
    Bytes file(sizes.begin(), sizes.end());
    file.reserve((lines.size() + 1) * lineBytes + 1);
    file.resize(lineBytes, 0);
    for (const PatLine& line : lines) {
        if (line.size() != width) {
            return FormatLimit::PatLineWidthMismatch;
        }
        if (std::any_of(line.begin(), line.end(), [](std::uint8_t code) { return code > 15; })) {
            return FormatLimit::PatCodeTooLarge;
        }
        const Bytes packed = EncodePatLine(line);
        file.insert(file.end(), packed.begin(), packed.end());
    }
    if (file.size() % 2 == 1) {
        file.push_back(0);
    }
    return file;
}

}  // namespace cntfile
