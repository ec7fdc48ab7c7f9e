/*
 * Keeps the row cycles of all parts in one list, where each record says which part it belongs to
 * and empty records are free places. Messages from the row grids renumber, delete or clear the
 * cycles of one part, or add one that is kept only if the part's cycles still fit together.
 * NextCycle gives the cycles of a part in knitting order, one per call, and holds no state between
 * calls. The changed handler is run by edits and grid messages, while the plain row operations
 * leave it to the caller.
 */
#include "flatmachine/craft/rows/CraftCxCycles.h"

#include <QtEndian>

#include <algorithm>

namespace velmar {

namespace {

// The order of the visits is the byte layout in craft files: five words and three reserved ones, 8
// times 4 bytes. ToBytes and FromBytes both go through here, so they cannot drift apart.
template <typename Cycle, typename Visit>
void forEachCycleWord(Cycle& cycle, Visit visit) {
    visit(cycle.Body);
    visit(cycle.Left);
    visit(cycle.StartRows);
    visit(cycle.EndRows);
    visit(cycle.CycleTimes);
    for (auto& word : cycle.reserved)
        visit(word);
}

bool contains(const tagCraftCxCycle& outer, int row) {
    return row >= outer.StartRows && row <= outer.EndRows;
}

// Two cycles of one part may nest (sharing an end row or not) or lie apart;
// any other overlap, touching included, is refused.
bool fitTogether(const tagCraftCxCycle& i, const tagCraftCxCycle& j) {
    if (i.StartRows == j.StartRows && i.EndRows == j.EndRows)
        return false;
    const bool startInside = contains(j, i.StartRows);
    const bool endInside = contains(j, i.EndRows);
    // Both ends inside means that `i` lies within `j`; neither means that they lie apart or `i`
    // encloses `j`. All of these fit.
    if (startInside == endInside)
        return true;
    // With just one end inside, the pair fits only if one cycle spans the whole range. 2-9 and 2-6
    // span 2 to 9, which is the first cycle, so they nest. 2-6 and 6-9 also span 2 to 9, but
    // neither covers that alone, so they are refused.
    const int low = std::min(i.StartRows, j.StartRows);
    const int high = std::max(i.EndRows, j.EndRows);
    return (low == i.StartRows && high == i.EndRows) || (low == j.StartRows && high == j.EndRows);
}

}  // namespace

QByteArray tagCraftCxCycle::ToBytes() const {
    QByteArray bytes(kBytes, '\0');
    int offset = 0;
    forEachCycleWord(*this, [&](std::int32_t word) {
        qToLittleEndian(word, bytes.data() + offset);
        offset += 4;
    });
    return bytes;
}

// Only the length is checked. The values are taken as they are, so a record may be read that
// CheckCycles would refuse.
std::optional<tagCraftCxCycle> tagCraftCxCycle::FromBytes(QByteArrayView bytes) {
    if (bytes.size() != kBytes)
        return std::nullopt;
    tagCraftCxCycle cycle;
    int offset = 0;
    forEachCycleWord(cycle, [&](std::int32_t& word) {
        word = qFromLittleEndian<std::int32_t>(bytes.data() + offset);
        offset += 4;
    });
    return cycle;
}

// Drops all cycles, and a negative count leaves no rows.
void CraftCxCycles::ResetRows(int count) {
    m_rows.assign(static_cast<std::size_t>(std::max(count, 0)), tagCraftCxCycle{});
}

std::optional<tagCraftCxCycle> CraftCxCycles::GetCycle(int row) const {
    if (row < 0 || row >= RowCount())
        return std::nullopt;
    return m_rows[static_cast<std::size_t>(row)];
}

void CraftCxCycles::SetCycle(const tagCraftCxCycle& cycle, int row) {
    // Body and Left are brought to 0 or 1, so that records of the same part compare equal. The
    // cycle itself is not checked here.
    tagCraftCxCycle stored = cycle;
    stored.Body = cycle.Body != 0;
    stored.Left = cycle.Left != 0;
    stored.reserved = {};
    if (row < 0 || row >= RowCount())
        m_rows.push_back(stored);
    else
        m_rows[static_cast<std::size_t>(row)] = stored;
}

// Unlike SetCycle this never appends, and it runs the handler.
void CraftCxCycles::EditCycle(const tagCraftCxCycle& cycle, int row) {
    if (row < 0 || row >= RowCount())
        return;
    SetCycle(cycle, row);
    Changed();
}

void CraftCxCycles::AppendRows() {
    m_rows.resize(m_rows.size() + kAppendedRows);
}

void CraftCxCycles::DeleteRow(int row) {
    if (row >= 0 && row < RowCount())
        m_rows.erase(m_rows.begin() + row);
}

// The number of rows stays the same; only their contents go.
void CraftCxCycles::ClearRows() {
    std::fill(m_rows.begin(), m_rows.end(), tagCraftCxCycle{});
}

int CraftCxCycles::OnRowMessage(const CraftCxRowMessage& message) {
    const auto ofPart = [&](const tagCraftCxCycle& c) {
        return c.IsOf(message.body, message.left);
    };
    switch (message.kind) {
        case CraftCxRowMessage::AddCycle:
            return AddCycle(message);
        case CraftCxRowMessage::Renumbered:
            for (tagCraftCxCycle& c : m_rows) {
                if (!ofPart(c))
                    continue;
                const auto [from, to, unused] = message.values;
                // Each message is applied at once, so numbers that move up must be sent from the
                // highest down. Sent the other way, 5 to 6 and then 6 to 7 would carry a cycle end
                // from 5 to 7.
                if (c.StartRows == from)
                    c.StartRows = to;
                if (c.EndRows == from)
                    c.EndRows = to;
            }
            break;
        case CraftCxRowMessage::Deleted:
            // A cycle that loses its first or last row is removed along with its place in the
            // list. One that only loses a row in between stays.
            std::erase_if(m_rows, [&](const tagCraftCxCycle& c) {
                return ofPart(c) &&
                       (c.StartRows == message.values[0] || c.EndRows == message.values[0]);
            });
            break;
        case CraftCxRowMessage::Cleared:
            for (tagCraftCxCycle& c : m_rows)
                if (ofPart(c))
                    c = tagCraftCxCycle{};
            break;
        default:
            break;
    }
    Changed();
    return 0;
}

int CraftCxCycles::AddCycle(const CraftCxRowMessage& message) {
    const auto [start, end, times] = message.values;
    std::optional<std::size_t> firstEmpty;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        tagCraftCxCycle& c = m_rows[i];
        if (!firstEmpty && c.IsEmpty())
            firstEmpty = i;
        // The same range again only gets the new times, since a second record for it would be
        // refused by fitTogether.
        if (c.IsOf(message.body, message.left) && c.StartRows == start && c.EndRows == end) {
            c.CycleTimes = times;
            return 0;
        }
    }
    const tagCraftCxCycle added{message.body ? 1 : 0, message.left ? 1 : 0, start, end, times, {}};
    const std::size_t place = firstEmpty.value_or(m_rows.size());
    if (firstEmpty)
        m_rows[place] = added;
    else
        m_rows.push_back(added);
    // The new cycle is stored first, so that the check sees it together with the others of its
    // part. An older invalid cycle of that part makes the check fail too. Limit 0 leaves the end
    // row unbounded.
    if (CheckCycles(message.body, message.left, 0)) {
        Changed();
        return 0;
    }
    // Undoes the storing in the way it was done, so that a refusal leaves the number of rows
    // unchanged.
    if (firstEmpty)
        m_rows[place] = tagCraftCxCycle{};
    else
        m_rows.pop_back();
    return -1;
}

bool CraftCxCycles::CheckCycles(bool body, bool left, int limit) const {
    const auto valid = [&](const tagCraftCxCycle& c) {
        return c.IsUsable() && (limit <= 0 || c.EndRows <= limit);
    };
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const tagCraftCxCycle& a = m_rows[i];
        if (!a.IsOf(body, left) || a.IsEmpty())
            continue;
        if (!valid(a))
            return false;
        // Each pair is tested once, which is enough because fitTogether gives the same answer in
        // either order.
        for (std::size_t j = i + 1; j < m_rows.size(); ++j) {
            const tagCraftCxCycle& b = m_rows[j];
            if (!b.IsOf(body, left) || b.IsEmpty())
                continue;
            if (!valid(b) || !fitTogether(a, b))
                return false;
        }
    }
    return true;
}

// Starting from 0 and 0, feeding each result back in visits the cycles 2-9, 2-5 and 7-8 in this
// order and then gives nothing. The comparison with the last one is strict, so the visit always
// comes to an end.
std::optional<CraftCxCycles::Step> CraftCxCycles::NextCycle(bool body, bool left, int lastStart,
                                                            int lastEnd) const {
    std::optional<Step> next;
    for (const tagCraftCxCycle& c : m_rows) {
        if (!c.IsOf(body, left) || !c.IsUsable())
            continue;
        const bool after =
            c.StartRows > lastStart || (c.StartRows == lastStart && c.EndRows < lastEnd);
        if (!after)
            continue;
        // Of several cycles with the same start the longest wins, and of equal ranges the one
        // stored last.
        const bool better = !next || c.StartRows < next->start ||
                            (c.StartRows == next->start && c.EndRows >= next->end);
        if (better)
            next = Step{c.StartRows, c.EndRows, c.CycleTimes};
    }
    return next;
}

void CraftCxCycles::Changed() const {
    if (m_changed)
        m_changed();
}

}  // namespace velmar
