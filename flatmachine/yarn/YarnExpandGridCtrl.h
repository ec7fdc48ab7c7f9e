#pragma once

#include "compiler/records/YarnExpand.h"
#include "settings/controls/CustomGrid.h"

#include <QPointer>
#include <QStringList>

class QTableWidgetItem;

namespace velmar {

// The yarns a pattern uses, each with the yarn 11 to 18 it expands into.
// It shows and edits only the used flags and expand yarns of the table;
// without a table it has no rows. Every edit of a cell tells the owner
// that something was modified (WM_SET_MODIFIED, the grid as sender).
class CYarnExpandGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column { Number, LeftSide, RightSide };
    static constexpr int kFirstExpandYarn = 11;

    CYarnExpandGridCtrl(compile::tagYarnExpand* record, QWidget* owner, QWidget* parent = nullptr);

    // False, after "yarn conflict", when a yarn occurs twice on the left or
    // right side, or as both; the table is then left as it was. Otherwise
    // writes each row's expand yarn into the table.
    bool CheckData();
    // Whether some used yarn expands, as the rows show, into a yarn of its
    // own last digit.
    bool HasMatchingExpandYarn() const;

private:
    int UsedYarn(int row) const;
    int ExpandYarn(int row) const;
    void OnItemChanged(QTableWidgetItem* cell);

    compile::tagYarnExpand* m_record;
    QPointer<QWidget> m_owner;
    QStringList m_choices;
    bool m_filling = false;
};

}  // namespace velmar
