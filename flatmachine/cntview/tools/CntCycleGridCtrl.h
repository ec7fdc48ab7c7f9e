#pragma once

#include "cntformat/SideFiles.h"
#include "settings/controls/CustomGrid.h"

#include <functional>
#include <vector>

namespace velmar {

// The page cycles of a CNT file of `pageCount` pages, one a row: its
// number, then start page, end page and times to edit. A start or end page
// changed so that the cycle is no longer valid shows "cycle page err.",
// and the value stays as entered.
class CCntCycleGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { NumberColumn, StartColumn, EndColumn, TimesColumn };

    CCntCycleGridCtrl(const std::vector<cntfile::tagPrmData>& cycles, int pageCount,
                      QWidget* parent = nullptr);

    // Called after each edit by the user.
    void SetEditedHandler(std::function<void()> edited) { m_edited = std::move(edited); }

    // One record a row, in grid order, at level 0; a row whose cycle is not
    // valid gives a record of zeros.
    std::vector<cntfile::tagPrmData> Records() const;

private:
    void OnItemChanged(QTableWidgetItem* cell);
    int Value(int row, int column) const;

    int m_nPageCount;
    bool m_filling = true;
    std::function<void()> m_edited;
};

}  // namespace velmar
