#pragma once

#include "flatmachine/yarn/YarnPage.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace velmar {

// The systems that Velmar key 15 ("System") gives the yarn settings: 0 and 4
// give 2, 1 gives 1, 2 gives 3, any other value 4.
int YarnSystemCount(int systemSetting);

// A carrier cell's text for a page byte: the high nibble ("%X") or a blank,
// "-", the low nibble or a blank; 0x3A shows "3-A", 0x05 " -5", 0 " - ".
QString YarnCellText(std::uint8_t carriers);
// The page byte of a cell's text: blanks read as 0, dashes dropped, the rest
// read as a hexadecimal number up to its first other character (either case),
// its low byte kept.
std::uint8_t YarnCellByte(const QString& text);

// The heading of system column `column` of `systems`: "%d\n(%d)" translated,
// with the column and its number counted from the other side.
QString YarnSystemHeading(int column, int systems);
// "- %d -" translated, with the page number.
QString YarnPageLabel(int pageNumber);

// The pages of the "Yarns Settings" dialog, one of them current, as the
// table shows them: table row k (1 to 64) is page row 65 - k, and column c
// (1 to the system count) is system c.
class YarnSetPages {
public:
    static constexpr int kMostPages = 32;
    static constexpr int kTableRows = kYarnPageRows + 1;

    explicit YarnSetPages(int systems) : m_nSystems(systems) {}

    int SystemCount() const { return m_nSystems; }
    // Filled by the caller before Start, read back after OK.
    std::vector<YarnPage>& Pages() { return m_pages; }
    const std::vector<YarnPage>& Pages() const { return m_pages; }

    // The first page becomes current; an empty list gets one empty page.
    void Start();
    // 1-based.
    int GetPageNumber() const { return static_cast<int>(m_nCurrent) + 1; }

    QString CellText(int tableRow, int column) const;
    void StoreCell(int tableRow, int column, const QString& text);
    // Sets the bytes of the systems above the system count to 0 in every row.
    void ClearUnusedSystems();

    // "+" moves on while the current page is before page 32: to the next page,
    // or to a zeroed page appended when it is the last.
    bool CanMoveNext() const { return GetPageNumber() < kMostPages; }
    void MoveNext();
    bool CanMovePrevious() const { return m_nCurrent > 0; }
    void MovePrevious();
    // Zeroes all bytes of the current page.
    void ClearCurrent();

private:
    void AddEmptyPage();
    std::size_t CellByte(int tableRow, int column) const;

    int m_nSystems;
    std::vector<YarnPage> m_pages;
    std::size_t m_nCurrent = 0;
};

}  // namespace velmar
