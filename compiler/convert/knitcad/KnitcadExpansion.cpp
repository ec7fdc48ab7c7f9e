/*
 * Turns a file into a working copy in which packed sections are written out in full and the rest
 * is kept byte for byte. The file is cut at its start markers, and the code byte of each stretch
 * chooses LZSS expansion, run expansion or a plain copy. All of them add to one CopyWriter in file
 * order, and a refused addition fails the whole call with an empty copy. The last stretch is
 * copied as it is, whatever its code.
 */
#include "compiler/convert/knitcad/KnitcadExpansion.h"

#include "compiler/convert/knitcad/KnitcadMarkers.h"
#include "platform/support/ByteOrder.h"
#include "utility/bytes/Lzss.h"

#include <algorithm>
#include <optional>

namespace compile {

namespace {

// Offsets count from the start marker: the four length bytes at 5 to 8, then the stream.
constexpr std::size_t LzssLengthAt = 5;
constexpr std::size_t LzssDataAt = 9;
// The stated length counts four bytes that the stream does not hold.
constexpr std::uint32_t LzssLengthBias = 4;
constexpr std::size_t RunsAt = 5;
constexpr std::array<std::uint8_t, 4> ProgramTail{0x00, 0x03, 0x03, 0x01};

constexpr std::uint8_t RunsEnd = 0x00;
constexpr std::uint8_t RepeatedBlock = 0xFF;

// Appends to the working copy, refusing to grow it past the limit.
class CopyWriter {
public:
    std::vector<std::uint8_t>& bytes() { return m_bytes; }

    bool Fits(std::size_t count) const {
        // Compares with the room left instead of adding to the size, so a huge count cannot wrap a
        // sum around.
        return count <= KnitcadMaxWorkingCopyBytes - m_bytes.size();
    }
    bool Append(std::span<const std::uint8_t> part) {
        if (!Fits(part.size())) {
            return false;
        }
        m_bytes.insert(m_bytes.end(), part.begin(), part.end());
        return true;
    }
    bool AppendRepeated(std::span<const std::uint8_t> part, std::size_t times) {
        // Dividing the room avoids a product that could overflow, and the test for an empty part
        // avoids a division by zero. With 10 bytes left, a part of 3 fits three times; a fourth is
        // refused before anything is written.
        if (!part.empty() && times > (KnitcadMaxWorkingCopyBytes - m_bytes.size()) / part.size()) {
            return false;
        }
        for (std::size_t k = 0; k < times; ++k) {
            m_bytes.insert(m_bytes.end(), part.begin(), part.end());
        }
        return true;
    }
    bool AppendStart(std::uint8_t code) {
        const std::array<std::uint8_t, 5> start{KnitcadStartMarker[0], KnitcadStartMarker[1],
                                                KnitcadStartMarker[2], KnitcadStartMarker[3], code};
        return Append(start);
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

std::vector<std::size_t> startMarkersOf(std::span<const std::uint8_t> file) {
    std::vector<std::size_t> starts;
    for (std::optional<std::size_t> at = KnitcadFind(file, 0, KnitcadStartMarker); at;
         at = KnitcadFind(file, *at + 1, KnitcadStartMarker)) {
        starts.push_back(*at);
    }
    return starts;
}

// The last end marker of the file, which tells whether one follows a section.
std::optional<std::size_t> lastEndMarkerOf(std::span<const std::uint8_t> file) {
    for (std::size_t at = file.size(); at-- > 0;) {
        if (KnitcadMatchAt(file, at, KnitcadEndMarker)) {
            return at;
        }
    }
    return std::nullopt;
}

bool expandLzss(std::span<const std::uint8_t> stretch, CopyWriter& copy) {
    // Reads bytes 5 to 8, so the caller must pass at least nine bytes. A stated 1004 gives 1000
    // bytes, and 4 or less gives none.
    const std::uint32_t stated = platform::loadLe32(stretch, LzssLengthAt);
    const std::size_t length = stated > LzssLengthBias ? stated - LzssLengthBias : 0;
    if (!copy.Fits(length) || !copy.AppendStart(KnitcadProgramCode)) {
        return false;
    }
    std::vector<std::uint8_t>& bytes = copy.bytes();
    const std::size_t at = bytes.size();
    // Makes room behind the new section start so that the stream unpacks in place. The span is
    // taken after the resize because growing may move the bytes.
    bytes.resize(at + length);
    // The stream runs to the next section; what lies past the stated length
    // is its end marker and padding.
    handykit::ExpandLzss(std::span(bytes).subspan(at), stretch.subspan(LzssDataAt));
    return copy.Append(ProgramTail);
}

// Runs up to a zero count byte, then the rest as it is. A run cut short by
// the next section is dropped.
bool expandRuns(std::span<const std::uint8_t> stretch, CopyWriter& copy) {
    if (!copy.AppendStart(KnitcadDesignCode)) {
        return false;
    }
    std::size_t at = RunsAt;
    // A count from 1 to 254 repeats the one byte behind it: 05 07 gives five times 07. FF starts a
    // block with its length, its bytes and a repeat count: FF 02 01 02 03 gives 01 02 three times.
    while (at < stretch.size()) {
        const std::uint8_t count = stretch[at];
        if (count == RunsEnd) {
            // The zero itself is not copied, and nothing behind it is read as a run.
            return copy.Append(stretch.subspan(at + 1));
        }
        if (count != RepeatedBlock) {
            if (at + 1 >= stretch.size()) {
                return true;
            }
            if (!copy.AppendRepeated(stretch.subspan(at + 1, 1), count)) {
                return false;
            }
            at += 2;
            continue;
        }
        if (at + 1 >= stretch.size()) {
            return true;
        }
        const std::size_t blockBytes = stretch[at + 1];
        // The check above ensures two bytes from `at` on, so the subtraction cannot wrap. The
        // extra one is the repeat count behind the block.
        if (stretch.size() - (at + 2) < blockBytes + 1) {
            return true;
        }
        const std::span<const std::uint8_t> block = stretch.subspan(at + 2, blockBytes);
        if (!copy.AppendRepeated(block, stretch[at + 2 + blockBytes])) {
            return false;
        }
        // Three bytes beside the block: the FF, the length and the repeat count.
        at += 3 + blockBytes;
    }
    // Data that ends without a zero count is accepted with what was expanded so far.
    return true;
}

}  // namespace

KnitcadWorkingCopy ExpandKnitcadFile(std::span<const std::uint8_t> file) {
    if (file.size() > KnitcadMaxWorkingCopyBytes) {
        return {KnitcadStatus::FileTypeError, {}};
    }
    const std::vector<std::size_t> starts = startMarkersOf(file);
    const std::optional<std::size_t> lastEnd = lastEndMarkerOf(file);
    CopyWriter copy;
    // The result needs no check: the copy is empty and the file was found to be within the limit.
    copy.Append(file.first(starts.empty() ? file.size() : starts.front()));
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const bool last = k + 1 == starts.size();
        const std::size_t from = starts[k];
        const std::span<const std::uint8_t> stretch =
            file.subspan(from, (last ? file.size() : starts[k + 1]) - from);
        const std::uint8_t code = stretch.size() > KnitcadCodeAt ? stretch[KnitcadCodeAt] : 0;
        bool written = true;
        // An LZSS stretch too short for its length field falls through to the plain copy.
        if (!last && code == KnitcadLzssCode && stretch.size() >= LzssDataAt) {
            // With no end marker behind this section, it and all that follows are left out, and
            // the call still returns Converted with the copy made so far.
            if (!lastEnd || *lastEnd < from) {
                break;
            }
            written = expandLzss(stretch, copy);
        } else if (!last && code == KnitcadRunLengthCode) {
            written = expandRuns(stretch, copy);
        } else {
            written = copy.Append(stretch);
        }
        if (!written) {
            return {KnitcadStatus::FileTypeError, {}};
        }
    }
    return {KnitcadStatus::Converted, std::move(copy.bytes())};
}

}  // namespace compile
