/*
 * Passes a table's painting and editing calls to the PropertyItem in the cell and falls back on
 * Qt's own delegate for other items. The view has createEditor make the editor, setEditorData fill
 * it and, after commitData, setModelData store its value. createEditor also remembers the editor
 * for commitAndClose and the key filter until destroyEditor clears it.
 */
#include "settings/controls/PropertyItemDelegate.h"

#include "settings/controls/PropertyItems.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTableWidget>

namespace prefsmith {

PropertyItemDelegate::PropertyItemDelegate(QTableWidget& table, KeyHandler keys)
    : QStyledItemDelegate(&table), m_table(table), m_keys(std::move(keys)) {}

PropertyItem* PropertyItemDelegate::itemAt(const QModelIndex& index) const {
    // Null both for an empty cell and for an item of another class; the callers treat the two
    // alike.
    return dynamic_cast<PropertyItem*>(m_table.item(index.row(), index.column()));
}

void PropertyItemDelegate::commitAndClose() {
    if (QWidget* editor = m_open) {
        // The value has to be sent first, because closing makes the view give up the editor.
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }
}

void PropertyItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    const PropertyItem* item = itemAt(index);
    // An item whose paint gives false has left the drawing to the default.
    if (item == nullptr || !item->paint(*painter, option)) {
        QStyledItemDelegate::paint(painter, option, index);
    }
}

QWidget* PropertyItemDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                            const QModelIndex& index) const {
    PropertyItem* item = itemAt(index);
    // An item that makes no editor gets Qt's default one, yet setEditorData and setModelData still
    // go to the item.
    QWidget* editor = item != nullptr ? item->createEditor(parent) : nullptr;
    if (editor == nullptr) {
        editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Qt makes editors in a const member; neither the signal nor the filter
    // changes the delegate.
    auto* self = const_cast<PropertyItemDelegate*>(this);
    // A choice in a drop-down list counts at once, as the cell shows it.
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        connect(combo, &QComboBox::activated, self,
                [self, combo] { emit self->commitData(combo); });
    }
    // Keys go to the part of a composed editor that has the focus.
    if (QWidget* inner = editor->focusProxy()) {
        inner->installEventFilter(self);
    }
    m_open = editor;
    return editor;
}

void PropertyItemDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const {
    // A newer editor may be open by the time an older one is destroyed, and its entry must stay.
    if (m_open == editor) {
        m_open = nullptr;
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void PropertyItemDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (const PropertyItem* item = itemAt(index)) {
        item->setEditorData(editor);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void PropertyItemDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                        const QModelIndex& index) const {
    if (PropertyItem* item = itemAt(index)) {
        item->setModelData(editor);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void PropertyItemDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                const QModelIndex& index) const {
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    // editorRect starts from the geometry the editor has now, so the default placement has to come
    // first.
    if (const PropertyItem* item = itemAt(index)) {
        editor->setGeometry(item->editorRect(editor->geometry()));
    }
}

bool PropertyItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // A click the item takes ends here; otherwise Qt's handling goes on, which also toggles
        // check boxes.
        if (PropertyItem* item = itemAt(index); item != nullptr && item->click()) {
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool PropertyItemDelegate::eventFilter(QObject* watched, QEvent* event) {
    // The handler may be empty, and calling an empty std::function throws.
    if (event->type() == QEvent::KeyPress && m_keys &&
        m_keys(*static_cast<const QKeyEvent*>(event))) {
        return true;
    }
    // Qt's filter takes the watched widget for the editor itself and would send commitData and
    // closeEditor for it. Events of the inner part of a composed editor therefore skip it and go
    // on to that widget.
    return watched == m_open ? QStyledItemDelegate::eventFilter(watched, event) : false;
}

}  // namespace prefsmith
