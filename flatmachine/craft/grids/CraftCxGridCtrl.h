#pragma once

#include "flatmachine/craft/rows/CraftCxRows.h"
#include "settings/controls/CustomGrid.h"

#include <functional>
#include <optional>
#include <utility>

class QMenu;

namespace velmar {

// One part's rows as a grid: the body grids show 15 columns, the neck grids
// 7. The cells show the rows of the model in the units and signs the
// CraftCx settings choose; every edit and command goes through the model.
class CCraftCxGridCtrl final : public prefsmith::CustomGrid {
public:
    enum Column {
        NumberColumn,
        RevolutionColumn,
        NeedleColumn,
        TimesColumn,
        MarginColumn,
        HideColumn,
        ValidColumn,
        OtherColumn,
        KnitColumn,
        FirstMachineColumn,
        BodyColumns = FirstMachineColumn + 6,
        NeckColumns = OtherColumn,
    };

    CCraftCxGridCtrl(CraftCxRows& rows, const CraftCxRows& opposite, QWidget* parent = nullptr);

    CraftCxRows& Rows() { return m_rows; }
    // The read-only "#" cell of the craft grids: yellow, with a red number.
    static void SetNumberCell(QTableWidget& grid, int row);
    // Mirror Copy is offered unless this returns true (the symmetry box is on).
    void SetSymmetryQuery(std::function<bool()> symmetric) { m_symmetric = std::move(symmetric); }
    // Called after every change of the rows.
    void SetChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }

    // Shows the model's rows again.
    void Refresh();
    void ApplyCraftSettings();

    // The context menu at its state for the current cell and selection.
    QMenu* BuildMenu();

    // The commands of the context menu.
    void OnCopy();
    void OnCut();
    void OnPaste(CraftCxRows::PasteMode mode);
    void OnMirrorCopy();
    void OnCycle();
    void OnInsert();
    void OnDelete();
    void OnAppend();
    void OnOther(int other);
    void OnKnit(int knit);
    void OnClear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A right click on an open cell editor shows the grid's menu as well.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Modes {
        int needle = 1;
        int revolution = 1;
        int customOther = 0;
        int knit = 0;
    };
    static Modes ReadModes();

    void ShowMenu(const QPoint& globalPos);
    void BuildColumns();
    int FittingWidth(int column, const QString& header) const;
    void ShowRow(int row);
    void OnItemChanged(QTableWidgetItem* cell);
    std::optional<int> CurrentRow() const;
    // The smallest and largest selected row; nothing without a selection.
    std::optional<std::pair<int, int>> SelectedRange() const;
    int Shown(int needle) const;
    void Changed();

    CraftCxRows& m_rows;
    const CraftCxRows& m_opposite;
    Modes m_modes;
    bool m_filling = false;
    std::function<bool()> m_symmetric;
    std::function<void()> m_changed;
};

}  // namespace velmar
