#pragma once

#include <QSplitter>

#include <array>
#include <cstddef>

namespace tarvex {

// The three columns of a document window side by side: the tabs, the mirror
// view and the function-line views. Columns keep the numbers 0 to 2 they were
// added with while others are hidden; only columns 1 and 2 can be hidden, and
// their width goes to column 0 and comes back from it.
class CVekSplitterWnd : public QSplitter {
    Q_OBJECT

public:
    static constexpr int kColumnCount = 3;

    explicit CVekSplitterWnd(QWidget* parent = nullptr);

    // The bar between columns: the Main setting SplitterWidth (1 when it is
    // 1 or less) and 4 pixels.
    static int BarWidth();

    // Hiding adds the column's width to column 0; nothing for a hidden column
    // or a column other than 1 and 2.
    void HideColumn(int column);
    // Showing takes a third of column 0's width for the column; nothing for a
    // column that is not hidden.
    void ShowColumn(int column);
    bool IsColumnHidden(int column) const;

    // The widths of the columns as they are now, 0 for hidden columns.
    void SaveColumnWidths();
    // The width the next ApplyColumnWidths gives the column.
    void SetColumnWidth(int column, int width);
    // Lays the visible columns out at their saved widths; the last visible
    // column takes what is left of the splitter.
    void ApplyColumnWidths();

private:
    static bool IsValidColumn(int column) { return column >= 0 && column < kColumnCount; }
    static bool CanHide(int column) { return column == 1 || column == 2; }
    // Of a valid column.
    int& SavedWidth(int column) { return m_widths[static_cast<std::size_t>(column)]; }

    std::array<int, kColumnCount> m_widths{};
};

}  // namespace tarvex
