/*
 * Flattens a part's grid rows into the sequence in which they are knitted and answers questions
 * about it. Slots hold 1-based grid row numbers, with 0 for an unused slot. GetExpandRowCount
 * writes the plain grid order, then takes one step after another from the cycles and lets Expand
 * splice in the repeats. The reading methods see what the last rebuild left, so a change to rows
 * or cycles needs a new rebuild first.
 */
#include "flatmachine/craft/rows/CraftCxExpandOrder.h"

#include "platform/journal/Journal.h"

#include <algorithm>

namespace velmar {

int CraftCxExpandOrder::GetExpandRowCount(const CraftCxCycles& cycles) {
    // Only the last order's slots hold rows; the rest are 0 already.
    std::fill_n(m_slots.begin(), m_count, 0);
    m_count = std::min(m_rows.RowCount(), kSlots - 1);
    for (int j = 0; j < m_count; ++j)
        m_slots[static_cast<std::size_t>(j)] = j + 1;
    // The first search starts from 0 and RowCount + 1, just outside the row numbers; each step
    // found is where the next search goes on.
    int lastStart = 0;
    int lastEnd = m_rows.RowCount() + 1;
    while (const auto cycle =
               cycles.NextCycle(m_rows.IsBody(), m_rows.IsLeft(), lastStart, lastEnd)) {
        lastStart = cycle->start;
        lastEnd = cycle->end;
        if (!Expand(*cycle)) {
            platform::String_Print("CraftCxGridCtrl", __LINE__, platform::kJournalError,
                                   "GetExpandRowCount err.");
            // A rebuild clears just the first m_count slots, so with the count set to 0 the whole
            // array has to be zeroed here.
            m_count = 0;
            m_slots.fill(0);
            return 0;
        }
    }
    return m_count;
}

// Finds each run from start to end and inserts times - 1 further copies behind it. With slots 1 2
// 3 4 and a cycle 2 to 3 knitted 3 times, length is 2 and added is 4, which gives 1 2 3 2 3 2 3 4.
// False means the copies would not fit.
bool CraftCxExpandOrder::Expand(const CraftCxCycles::Step& cycle) {
    const auto begin = m_slots.begin();
    int pos = -1;
    for (;;) {
        const auto k = std::find(begin + pos + 1, begin + m_count, cycle.start);
        if (k == begin + m_count)
            return true;
        const auto l = std::find(k + 1, begin + m_count, cycle.end);
        if (l == begin + m_count)
            return true;
        const int from = static_cast<int>(k - begin);
        const int to = static_cast<int>(l - begin);
        const int length = to - from + 1;
        const long long added = static_cast<long long>(length) * (cycle.times - 1);
        if (m_count + added >= kSlots)
            return false;
        const int n = static_cast<int>(added);
        // The tail moves up over itself, so it is copied from its last slot down.
        std::copy_backward(begin + to + 1, begin + m_count, begin + m_count + n);
        for (int m = 0; m < n; ++m)
            m_slots[static_cast<std::size_t>(to + 1 + m)] =
                m_slots[static_cast<std::size_t>(from + m % length)];
        m_count += n;
        // Searching on behind the new copies keeps them from being expanded again without end.
        pos = to + n;
    }
}

std::optional<tagCraftCx10DataRow> CraftCxExpandOrder::GetExpandRow(int index) const {
    const int row = GetExpandRowIndex(index);
    return row < 0 ? std::nullopt : m_rows.GetRowData(row);
}

int CraftCxExpandOrder::GetExpandRowIndex(int index) const {
    if (index < 0 || index >= m_count)
        return -1;
    return m_slots[static_cast<std::size_t>(index)] - 1;
}

bool CraftCxExpandOrder::IsRestEmpty(int index) const {
    for (int i = std::max(index + 1, 0); i < m_count; ++i) {
        const auto row = GetExpandRow(i);
        if (row && !row->IsEmpty())
            return false;
    }
    return true;
}

// The first non-empty row after index decides; one that changes needles but knits no rows gives
// false.
bool CraftCxExpandOrder::IsSameKnitAsNext(int index) const {
    const auto here = GetExpandRow(index);
    if (!here)
        return false;
    for (int i = std::max(index + 1, 0); i < m_count; ++i) {
        const auto next = GetExpandRow(i);
        if (next && !next->IsEmpty())
            return next->Knit == here->Knit && next->RowsPerTime() != 0;
    }
    return false;
}

// Adds up the needle changes of the repetitions before the one that reaches `rows`. For one step
// of 4 rows, 3 times, 2 needles, row 9 from the bottom gives 4; from the top the first repetition
// leaves 8 rows, so the result is 0.
int CraftCxExpandOrder::GetNeedlesAtRow(const CraftCxCycles& cycles, int rows, bool fromTop) {
    GetExpandRowCount(cycles);
    int total = 0;
    for (int i = 0; i < m_count; ++i)
        if (const auto row = GetExpandRow(i))
            total += row->RowsPerTime() * row->Times;
    if (rows > total)
        return 0;
    int result = 0;
    int counted = 0;
    for (int i = 0; i < m_count; ++i) {
        const auto row = GetExpandRow(i);
        if (!row)
            continue;
        for (int t = 0; t < row->Times; ++t) {
            counted += row->RowsPerTime();
            if (fromTop ? total - counted <= rows : counted >= rows)
                return result;
            result += row->Needle;
        }
    }
    return result;
}

bool CraftCxExpandOrder::CheckClipRows(const CraftCxCycles& cycles) {
    int clips = 0;
    for (int i = 0; i < GetExpandRowCount(cycles); ++i) {
        const auto row = GetExpandRow(i);
        if (!row || row->Other != OtherClip)
            continue;
        if (row->Times > 1 || row->Needle > 0)
            return false;
        ++clips;
    }
    return clips <= 1;
}

// From the first cotton row on, its own change included, the running needle sum may not rise above
// 0: -3 then +2 passes, another +2 fails.
bool CraftCxExpandOrder::CheckCottonRows(const CraftCxCycles& cycles) {
    int cottons = 0;
    int sum = 0;
    for (int i = 0; i < GetExpandRowCount(cycles); ++i) {
        const auto row = GetExpandRow(i);
        if (!row)
            continue;
        if (row->Other == OtherCottonYarn)
            ++cottons;
        if (cottons == 0)
            continue;
        sum += GetCraftRowNeedles(*row) * row->Times;
        if (sum > 0)
            return false;
    }
    return cottons <= 1;
}

}  // namespace velmar
