/*
 * Keeps the rows of one part and edits them while telling the row cycles what happens to the row
 * numbers. Methods take 0-based indices, whereas messages carry 1-based numbers, hence the + 1 in
 * the calls to Send. Inserting and deleting go through TellMoved, clearing sends one message for
 * the part, and pasting builds on InsertBefore and SetRowData. Without a handler the edits work
 * the same and Send answers 0.
 */
#include "flatmachine/craft/rows/CraftCxRows.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace velmar {

CraftCxRows::CraftCxRows(bool body, bool left, int rows)
    : m_body(body), m_left(left), m_rowsAtCreation(rows) {
    ResetRows(rows);
}

tagCraftCx10DataRow CraftCxRows::NewRow() const {
    tagCraftCx10DataRow row;
    row.Times = 1;
    // Any setting other than background or ribbing falls back to foreground; neck rows keep Knit
    // at 0.
    if (m_body)
        row.Knit =
            m_newKnit == KnitBackground || m_newKnit == KnitRibbing ? m_newKnit : KnitForeground;
    return row;
}

void CraftCxRows::ResetRows(int count) {
    m_rows.assign(static_cast<std::size_t>(std::clamp(count, 0, kCraftCxMaxRows)), NewRow());
}

std::optional<tagCraftCx10DataRow> CraftCxRows::GetRowData(int row) const {
    const tagCraftCx10DataRow* data = RowAt(row);
    if (!data)
        return std::nullopt;
    return *data;
}

void CraftCxRows::SetRowData(const tagCraftCx10DataRow& record, int row) {
    // A missing row is appended whatever its index was; when the grid is full the record is
    // dropped.
    if (!Has(row)) {
        if (RowCount() >= kCraftCxMaxRows)
            return;
        m_rows.push_back(NewRow());
        row = RowCount() - 1;
    }
    tagCraftCx10DataRow& target = m_rows[static_cast<std::size_t>(row)];
    target.revolutions = record.revolutions;
    target.Needle = record.Needle;
    target.Times = record.Times;
    target.Margin = record.Margin;
    target.HideNeedles = record.HideNeedles;
    target.ValidNeedles = record.ValidNeedles;
    if (!m_body)
        return;
    // This has to follow the plain copies above: an unknown kind sets the Needle just copied to 0,
    // and a clip row does the same to HideNeedles.
    SetOther(row, record.Other);
    SetKnit(row, record.Knit);
    target.machine = record.machine;
}

void CraftCxRows::SetOther(int row, int other) {
    if (!Has(row) || !m_body)
        return;
    tagCraftCx10DataRow& target = m_rows[static_cast<std::size_t>(row)];
    if (other < OtherNone || other > OtherCable) {
        target.Other = -1;
        target.Needle = 0;
        return;
    }
    target.Other = other;
    if (other == OtherClip)
        target.HideNeedles = 0;
}

void CraftCxRows::SetKnit(int row, int knit) {
    if (Has(row) && m_body)
        m_rows[static_cast<std::size_t>(row)].Knit = knit;
}

bool CraftCxRows::InsertBefore(int row) {
    if (!Has(row) || RowCount() >= kCraftCxMaxRows)
        return false;
    // The move is told while the row count is still the old one. Inserting at index 2 of 5 rows
    // sends 5 to 6, 4 to 5 and 3 to 4.
    TellMoved(row, +1);
    m_rows.insert(m_rows.begin() + row, NewRow());
    return true;
}

void CraftCxRows::DeleteRows(std::vector<int> rows) {
    // Going from the highest index down leaves the indices still to come valid, and sorting brings
    // duplicates together so that unique can drop them.
    std::sort(rows.begin(), rows.end(), std::greater<>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (const int row : rows) {
        if (!Has(row))
            continue;
        Send(CraftCxRowMessage::Deleted, row + 1);
        m_rows.erase(m_rows.begin() + row);
        // Told after the erase, as the walk uses the new count. Deleting index 2 of 5 rows sends 3
        // as deleted, then 4 to 3 and 5 to 4.
        TellMoved(row, -1);
    }
}

void CraftCxRows::AppendRows() {
    const int count = std::min(kAppendedRows, kCraftCxMaxRows - RowCount());
    m_rows.insert(m_rows.end(), static_cast<std::size_t>(std::max(count, 0)), NewRow());
}

void CraftCxRows::ClearRows(int first, int last) {
    for (int row = std::max(first, 0); row <= last && Has(row); ++row)
        m_rows[static_cast<std::size_t>(row)] = NewRow();
    // Sent even when the range held no row, and without row numbers, so it concerns the whole
    // part.
    Send(CraftCxRowMessage::Cleared);
}

std::vector<tagCraftCx10DataRow> CraftCxRows::CopyRows(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, RowCount() - 1);
    if (last < first)
        return {};
    return {m_rows.begin() + first, m_rows.begin() + last + 1};
}

std::vector<tagCraftCx10DataRow> CraftCxRows::CutRows(int first, int last) {
    std::vector<tagCraftCx10DataRow> copied = CopyRows(first, last);
    // An empty range skips the clearing, which would otherwise still drop the part's cycles.
    if (!copied.empty())
        ClearRows(first, last);
    return copied;
}

void CraftCxRows::Paste(PasteMode mode, std::optional<int> current,
                        std::span<const tagCraftCx10DataRow> records) {
    if (records.empty())
        return;
    // Without an existing current row each mode turns into Append, so the cases below can
    // dereference `current`.
    if (!current || !Has(*current))
        mode = PasteMode::Append;
    const int count = static_cast<int>(records.size());
    int first = 0;
    switch (mode) {
        case PasteMode::Insert:
            first = *current;
            // Each insert lands one row further down, so the new rows form one block in record
            // order, and the cycles are told of each shift.
            for (int i = 0; i < count && InsertBefore(first + i); ++i) {
            }
            break;
        case PasteMode::Override:
            first = *current;
            // Adds rows only where the records reach past the last one; existing rows keep their
            // numbers, so the cycles need no message.
            while (RowCount() < std::min(first + count, kCraftCxMaxRows))
                m_rows.push_back(NewRow());
            break;
        case PasteMode::Append:
            first = RowCount();
            while (RowCount() < std::min(first + count, kCraftCxMaxRows))
                m_rows.push_back(NewRow());
            break;
    }
    for (int i = 0; i < count && Has(first + i); ++i)
        SetRowData(records[static_cast<std::size_t>(i)], first + i);
}

void CraftCxRows::MirrorFrom(const CraftCxRows& source) {
    m_rows.resize(source.m_rows.size(), NewRow());
    // Going through SetRowData means the body fields are taken over only when this part is itself
    // a body.
    for (int row = 0; row < RowCount(); ++row)
        SetRowData(source.m_rows[static_cast<std::size_t>(row)], row);
}

void CraftCxRows::AutoHide(int row) {
    if (!Has(row))
        return;
    tagCraftCx10DataRow& target = m_rows[static_cast<std::size_t>(row)];
    const int v = target.Needle;
    int& hide = target.HideNeedles;
    if (m_body) {
        const bool cottonBelow =
            std::any_of(m_rows.begin(), m_rows.begin() + row + 1,
                        [](const tagCraftCx10DataRow& r) { return r.Other == OtherCottonYarn; });
        if (cottonBelow || target.Other == OtherClip)
            return;
        // A body row hides needles when it narrows: for -5, a hide count of 0 or of 5 and more
        // becomes 4, while 1 to 4 is kept as the user's choice. Neck rows below follow the same
        // rule with the sign turned round.
        if (v < 0 && (hide == 0 || hide >= -v))
            hide = -v - 1;
        else if (v >= 0)
            hide = 0;
        return;
    }
    if (v <= 0)
        hide = 0;
    else if (hide == 0 || hide >= v)
        hide = v - 1;
}

bool CraftCxRows::AddCycle(int start, int end, int times) {
    // The handler answers 0 for an accepted cycle; with no handler set the cycle counts as
    // accepted too.
    return Send(CraftCxRowMessage::AddCycle, start, end, times) == 0;
}

int CraftCxRows::Send(int kind, int a, int b, int c) const {
    if (!m_send)
        return 0;
    return m_send(CraftCxRowMessage{kind, m_body, m_left, {a, b, c}});
}

void CraftCxRows::TellMoved(int first, int delta) const {
    if (delta > 0) {
        for (int row = RowCount() - 1; row >= first; --row)
            Send(CraftCxRowMessage::Renumbered, row + 1, row + 1 + delta);
    } else {
        for (int row = first; row < RowCount(); ++row)
            Send(CraftCxRowMessage::Renumbered, row + 1 - delta, row + 1);
    }
}

}  // namespace velmar
