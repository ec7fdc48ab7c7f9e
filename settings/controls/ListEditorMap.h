#pragma once

#include "platform/support/Export.h"

class QTableWidget;

namespace prefsmith {

class ListCellEditing;

// Which in-place editor edits which column of which list, for every list of
// the process (GUI thread only). Columns 0 to 255 can have an editor.
class VEK_EXPORT ListEditorMap {
public:
    static constexpr int columnLimit = 256;

    // None for a column without editor or outside 0..255.
    static ListCellEditing* editor(const QTableWidget* list, int column);
    // Nothing for a column outside 0..255.
    static void bind(const QTableWidget* list, ListCellEditing* editing, int column);
    static void unbind(const QTableWidget* list, int column);
    // Unbinds an editor that goes away from every column it edits.
    static void forget(const ListCellEditing* editing);
};

}  // namespace prefsmith
