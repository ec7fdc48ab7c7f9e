#pragma once

#include <QTabWidget>

namespace prefsmith {
class CustomGrid;
}

namespace velmar {

// The tabs of the craft bill's row grids. Leaving a page commits the value
// typed into its grid; the page brought to the front opens the editor of its
// grid's current cell. A change of a grid's current cell is told.
class CCraftCxTabWnd final : public QTabWidget {
    Q_OBJECT

public:
    explicit CCraftCxTabWnd(QWidget* parent = nullptr);

    // Tells the current cell changes of a page's grid.
    void WatchGrid(prefsmith::CustomGrid& grid);
    // The front page's grid, when it has one.
    prefsmith::CustomGrid* ActiveGrid() const;
    // For the owner becoming the active window.
    void ActivatePage();

signals:
    void GridSelectionChanged();

private:
    void OnCurrentChanged(int index);

    QWidget* m_active = nullptr;
};

}  // namespace velmar
