/*
 * Finds rows by index, PAT line or knit row, and converts between the numbers the page uses:
 * editors and systems, stored lines and canvas rows, scroll positions and rows. The functions keep
 * no state. Searches read the undecoded records of a CntRows, while the two list functions take a
 * row that is already decoded.
 */
#include "flatmachine/cntview/RowNavigation.h"

#include "flatmachine/cntview/SysPageEdit.h"

#include <algorithm>

namespace velmar {
namespace {

// A row names a PAT line by the word's line bits; its mode bits do not count.
bool UsesPatLine(cntfile::CntRecordView row, std::int32_t line) {
    // Looks at all systems of the record, whatever the machine has, unlike HighestPatLine, which
    // stops at the given count.
    for (std::size_t s = 1; s <= cntfile::tagPellokCntPage::SystemCount; ++s) {
        for (const bool back : {false, true}) {
            if (ShowPatLine(cntfile::PagePatLine(row, s, back)).number == line) {
                return true;
            }
        }
    }
    return false;
}

bool KnitsRow(cntfile::CntRecordView row, std::int32_t knitRow) {
    return cntfile::PageKnitRow(row, 1) == knitRow || cntfile::PageKnitRow(row, 2) == knitRow;
}

// Stored numbers count from 1 and 0 means none, while canvas rows count from 0: a stored 5 is
// added as 4.
void AddCanvasRow(std::vector<int>& list, std::uint16_t value) {
    if (value != 0) {
        list.push_back(value - 1);
    }
}

}  // namespace

// The order of the editors turns round with each row. With three systems, editors 0, 1 and 2 show
// systems 3, 2 and 1 at an even row index, and 1, 2 and 3 at an odd one. EditorOfSystem is the
// inverse, so the two must change together.
int SystemOfEditor(int editor, std::size_t rowIndex, int systems) {
    return rowIndex % 2 == 0 ? systems - editor : editor + 1;
}

int EditorOfSystem(int system, std::size_t rowIndex, int systems) {
    return rowIndex % 2 == 0 ? systems - system : system - 1;
}

// An index is only checked against the row count; the other kinds search from row 0 and give the
// first match. An unknown kind matches nothing.
std::optional<std::size_t> LocateRow(const CntRows& rows, const tagCntRowLocate& locate) {
    if (locate.kind == tagCntRowLocate::RowIndex) {
        if (locate.value < 0 || static_cast<std::size_t>(locate.value) >= rows.size()) {
            return std::nullopt;
        }
        return static_cast<std::size_t>(locate.value);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cntfile::CntRecordView row = rows.Record(i);
        if (locate.kind == tagCntRowLocate::PatLine   ? UsesPatLine(row, locate.value)
            : locate.kind == tagCntRowLocate::KnitRow ? KnitsRow(row, locate.value)
                                                      : false) {
            return i;
        }
    }
    return std::nullopt;
}

int HighestPatLine(const CntRows& rows, int systems) {
    // Keeps the loop within the systems a record has; a count of 0 or less gives 0.
    const auto shown = static_cast<std::size_t>(
        std::clamp(systems, 0, static_cast<int>(cntfile::tagPellokCntPage::SystemCount)));
    int highest = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const cntfile::CntRecordView row = rows.Record(i);
        for (std::size_t s = 1; s <= shown; ++s) {
            for (const bool back : {false, true}) {
                highest =
                    std::max<int>(highest, ShowPatLine(cntfile::PagePatLine(row, s, back)).number);
            }
        }
    }
    return highest;
}

std::vector<int> PatRowList(const cntfile::tagPellokCntPage& row, int systems) {
    std::vector<int> list;
    // Goes from the highest system down, front before back, and keeps duplicates. The count must
    // not exceed the row's system areas.
    for (int s = systems; s >= 1; --s) {
        const cntfile::tagPellokCntSystemArea& area = row.systems[static_cast<std::size_t>(s - 1)];
        AddCanvasRow(list, area.front.patLine);
        AddCanvasRow(list, area.back.patLine);
    }
    return list;
}

std::vector<int> KnitRowList(const cntfile::tagPellokCntPage& row, int systems) {
    std::vector<int> list;
    for (int s = systems >= 3 ? 3 : 2; s >= 1; --s) {
        AddCanvasRow(list, row.knitRow[static_cast<std::size_t>(s - 1)]);
    }
    return list;
}

// Position 0 is the last row, so the scale runs backwards: of 10 rows, position 3 gives index 7,
// and 10 or more gives 0. Positions 0 and 1 both give 9. The first test also catches an empty
// list, where rows - 1 would wrap round.
std::size_t RowOfScrollPosition(int position, std::size_t rows) {
    const auto fromTop = static_cast<std::size_t>(std::max(position, 0));
    return fromTop >= rows ? 0 : std::min(rows - fromTop, rows - 1);
}

}  // namespace velmar
