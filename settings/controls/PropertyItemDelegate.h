#pragma once

#include "platform/support/Export.h"

#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

class QKeyEvent;
class QTableWidget;

namespace prefsmith {

class PropertyItem;

// Lets the PropertyItems of a table draw their cells and make, fill and read
// their in-place editors; other items get the table's defaults. It also keeps
// the editor that is open, so that the owner can commit it.
class VEK_EXPORT PropertyItemDelegate : public QStyledItemDelegate {
public:
    // Keys pressed in an open editor go to `keys` first; it answers whether
    // it took them.
    using KeyHandler = std::function<bool(const QKeyEvent&)>;

    PropertyItemDelegate(QTableWidget& table, KeyHandler keys = {});

    QWidget* openEditor() const { return m_open; }
    // Takes the open editor's value into its item and closes the editor.
    void commitAndClose();

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PropertyItem* itemAt(const QModelIndex& index) const;

    QTableWidget& m_table;
    KeyHandler m_keys;
    mutable QPointer<QWidget> m_open;
};

}  // namespace prefsmith
