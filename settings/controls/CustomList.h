#pragma once

#include "platform/support/Export.h"
#include "settings/controls/ListRules.h"

#include <QTableWidget>

namespace prefsmith {

// The shared report list: optionally zebra rows, and a bold block of cells
// (rows 4 to 8 of column 2). The owner sets both before the list is shown.
class VEK_EXPORT CustomList : public QTableWidget {
public:
    CustomList(int rows, int columns, QWidget* parent = nullptr);

    void setLookOptions(const prefsmith::ListLookOptions& options);
    // The look of one cell under the current options and sorted column.
    prefsmith::ListCellLook cellLook(int row, int column) const;

private:
    prefsmith::ListLookOptions m_options;
};

}  // namespace prefsmith
