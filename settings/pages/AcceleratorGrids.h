#pragma once

#include "platform/support/Export.h"
#include "settings/pages/SketchkitsInfo.h"

#include <QString>
#include <QStringList>
#include <QTableWidget>

#include <cstdint>
#include <optional>

class QMenu;

namespace prefsmith {

// Sent by an accelerator grid to its parent after it took a key (both
// parameters 0).
inline constexpr int WM_ACCEL_KEY_CHANGED = 3044;

// What the two accelerator grids share: a header, cells selected one by one,
// a read-only name column, and a key column edited through a drop-down of the
// grid's keys or typed; a key another row holds is refused with a message.
class VEK_EXPORT AcceleratorGrid : public QTableWidget {
    Q_OBJECT

public:
    // Takes `value` as the new text of the key cell at `row`: the grid's rule
    // decides what the cell keeps. An accepted key is reported to the parent.
    void OnItemChanged(int row, const QString& value);

    int keyColumn() const { return m_keyColumn; }
    QString keyText(int row) const;

protected:
    AcceleratorGrid(QWidget* parent, int keyColumn, const QStringList& keys);

    // The value as the cell keeps it; none clears the cell without a notice.
    virtual std::optional<QString> accepted(const QString& value) const = 0;
    // Adds a row of read-only texts ending in the key; returns its index.
    int addRow(const QStringList& texts, const QString& key);
    void fitNames();

private:
    bool heldElsewhere(int row, const QString& key) const;

    int m_keyColumn;
};

// The drawing tools and their single-letter keys (shortcut type 0).
class VEK_EXPORT CAcceleratorGridCtrl : public AcceleratorGrid {
    Q_OBJECT

public:
    // The table stays the caller's and outlives the grid.
    CAcceleratorGridCtrl(const SketchkitsInfoTag* tools, int count, QWidget* parent = nullptr);

    void FillActionKeys();
    int AddActionRow(const QString& name, const QString& key);
    // Replaces every drawing-tool key by the grid's.
    void SaveActionKeys();

protected:
    std::optional<QString> accepted(const QString& value) const override;

private:
    const SketchkitsInfoTag* m_tools;
    int m_count;
};

// The commands of the machine type's menu and their Ctrl+F1 to Ctrl+F12 keys
// (shortcut type: the machine kind).
class VEK_EXPORT CAcceleratorMachineGridCtrl : public AcceleratorGrid {
    Q_OBJECT

public:
    // The menu stays the caller's and outlives the grid.
    CAcceleratorMachineGridCtrl(QMenu* menu, int machineKind, QWidget* parent = nullptr);

    void FillMenuKeys();
    int AddMenuRow(const QString& name, const QString& controlKey, const QString& key,
                   std::uint32_t command);
    // Replaces every key of the machine kind by the grid's.
    void SaveMenuKeys();

protected:
    std::optional<QString> accepted(const QString& value) const override;

private:
    void addMenuRows(const QMenu& menu);

    QMenu* m_menu;
    int m_machineKind;
};

}  // namespace prefsmith
