/*
 * Looks a line up by its scanned bytes and width, and scans for first needles only when no kept
 * entry matches.
 */
#include "cntcompiler/engine/FirstNeedleMemo.h"

#include <algorithm>

namespace pellok {

PatLineList::FirstNeedleList FirstNeedleMemo::Of(std::span<const std::uint8_t> line, int width) {
    const std::span<const std::uint8_t> scanned = PatLineList::ScannedBytes(line, width);
    for (const Entry& entry : m_entries) {
        if (entry.used && entry.width == width && std::ranges::equal(entry.bytes, scanned)) {
            return entry.firsts;
        }
    }
    Entry& entry = m_entries[m_oldest];
    // Entries are replaced in turn, 0 to 3 and round again; a hit does not postpone an entry's
    // replacement.
    m_oldest = (m_oldest + 1) % Kept;
    entry.bytes.assign(scanned.begin(), scanned.end());
    entry.width = width;
    entry.used = true;
    entry.firsts = PatLineList::FirstNeedles(line, width);
    return entry.firsts;
}

}  // namespace pellok
