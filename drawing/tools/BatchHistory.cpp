/*
 * Remembers where a batch's copies went and blanks the cells beside them in a picture. The history
 * starts with the source range, grows by one entry per placement and is completed with the current
 * placement on request, without storing it. Clearing then takes the area row by row: coverOfRow
 * tells which columns are occupied and how far to clear, and only unoccupied cells within that
 * reach are changed.
 */
#include "drawing/tools/BatchHistory.h"

#include <algorithm>
#include <optional>

namespace sketchkit {
namespace {

// Right and bottom are exclusive, so an edge equal to the limit still passes.
bool withinClearLimit(const platform::Rect& entry) {
    return entry.left >= 0 && entry.top >= 0 && entry.right <= kBatchClearLimit &&
           entry.bottom <= kBatchClearLimit;
}

// Row `y` of the area: how many entries cover each column, and how far the
// clearing on `side` reaches (none when no entry within the limit has the
// row).
struct RowCover {
    // One longer than the row, so an entry ending at the area's right edge has a place for its end
    // mark.
    std::vector<int> entries;
    std::optional<int> reach;
};

RowCover coverOfRow(const platform::Rect& area, const std::vector<platform::Rect>& entries, int y,
                    BatchSide side) {
    const auto width = static_cast<std::size_t>(area.width());
    RowCover row{std::vector<int>(width + 1, 0), std::nullopt};
    for (const platform::Rect& raw : entries) {
        const platform::Rect entry = raw.normalized();
        if (y < entry.top || y >= entry.bottom) {
            continue;
        }
        const int from = std::clamp(entry.left, area.left, area.right) - area.left;
        const int to = std::clamp(entry.right, area.left, area.right) - area.left;
        // Marks a start with +1 and an end with -1; the running sum below turns the marks into
        // counts. In a row of 6, entries 1 to 3 and 2 to 5 give 0, 1, 2, 1, 1, 0. An entry clamped
        // to nothing cancels itself out.
        ++row.entries[static_cast<std::size_t>(from)];
        --row.entries[static_cast<std::size_t>(to)];
        if (!withinClearLimit(entry)) {
            continue;
        }
        const int edge = side == BatchSide::Left ? entry.left : entry.right;
        // Takes the entry farthest from the cleared side, so gaps between entries are cleared too.
        // For the right side, entries 0 to 3 and 6 to 9 give a reach of 3: columns 3 to 5 and
        // those from 9 on are cleared.
        row.reach = !row.reach                ? edge
                    : side == BatchSide::Left ? std::max(*row.reach, edge)
                                              : std::min(*row.reach, edge);
    }
    for (std::size_t x = 1; x < width; ++x) {
        row.entries[x] += row.entries[x - 1];
    }
    return row;
}

}  // namespace

void BatchHistory::Start(const platform::Rect& first) {
    m_entries.assign(1, first);
}

void BatchHistory::Record(const platform::Rect& placement) {
    // Leaves room for the current placement: at most 9999 entries are stored, and CompletedBy adds
    // the last one.
    if (m_entries.size() + 1 < kCapacity) {
        m_entries.push_back(placement);
    }
}

std::vector<platform::Rect> BatchHistory::CompletedBy(const platform::Rect& current) const {
    std::vector<platform::Rect> entries = m_entries;
    entries.push_back(current);
    return entries;
}

void ClearBesideBatch(QImage& picture, const platform::Rect& area,
                      const std::vector<platform::Rect>& entries, BatchSide side, QRgb cleared) {
    // Rows and columns are indexed by their offset in the area, so a picture of another size is
    // left untouched.
    if (picture.format() != QImage::Format_ARGB32 || picture.width() != area.width() ||
        picture.height() != area.height()) {
        return;
    }
    for (int y = area.top; y < area.bottom; ++y) {
        const RowCover row = coverOfRow(area, entries, y, side);
        if (!row.reach) {
            continue;
        }
        const int from = side == BatchSide::Left ? area.left : std::max(*row.reach, area.left);
        const int to = side == BatchSide::Left ? std::min(*row.reach, area.right) : area.right;
        auto* cells = reinterpret_cast<QRgb*>(picture.scanLine(y - area.top));
        for (int x = from; x < to; ++x) {
            if (row.entries[static_cast<std::size_t>(x - area.left)] == 0) {
                cells[x - area.left] = cleared;
            }
        }
    }
}

}  // namespace sketchkit
