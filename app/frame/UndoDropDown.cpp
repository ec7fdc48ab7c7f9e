/*
 * Lets the user undo or redo several actions at once from a list under a tool button. Opening the
 * menu makes CUndoButton fill the bar anew from the active view. Moving over the list selects rows
 * and updates the count line; releasing the button sends the count from the list through the bar
 * to CUndoButton::apply, which calls the function given at construction. Counts start at 1, and 0
 * stands for no entry.
 */
#include "app/frame/UndoDropDown.h"

#include "app/views/PicView.h"
#include "language/LanguageHelper.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace tarvex {
namespace {

constexpr QSize kBarSize(160, 115);
constexpr int kMargin = 5;

}  // namespace

CUndoListBox::CUndoListBox(QWidget* parent) : QListWidget(parent) {
    // Several rows must be able to stay selected, and moves must arrive with no button held, for
    // the selection to follow the pointer.
    setSelectionMode(QAbstractItemView::MultiSelection);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
}

int CUndoListBox::countAt(QPoint position) const {
    const QModelIndex index = indexAt(position);
    // Rows start at 0, so the pointer on row 2 means 3 actions.
    return index.isValid() ? index.row() + 1 : 0;
}

void CUndoListBox::mousePressEvent(QMouseEvent* event) {
    // The base class is not called, since in multi-selection mode it would toggle the row pressed.
    event->accept();
}

void CUndoListBox::mouseMoveEvent(QMouseEvent* event) {
    const int count = countAt(event->position().toPoint());
    // Off the entries, the selection and the count line stay as they were.
    if (count == 0) {
        return;
    }
    for (int row = 0; row < this->count(); ++row) {
        item(row)->setSelected(row < count);
    }
    emit hovered(count);
}

void CUndoListBox::mouseReleaseEvent(QMouseEvent* event) {
    const int count = countAt(event->position().toPoint());
    if (count != 0) {
        emit chosen(count);
    }
    event->accept();
}

CUndoBar::CUndoBar(UndoDirection direction, QWidget* parent)
    : QWidget(parent), m_direction(direction) {
    setFixedSize(kBarSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(kMargin);
    m_list = new CUndoListBox(this);
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_label);
    connect(m_list, &CUndoListBox::hovered, this, &CUndoBar::showCount);
    connect(m_list, &CUndoListBox::chosen, this, &CUndoBar::chosen);
}

void CUndoBar::Clear() {
    m_list->clear();
    m_label->clear();
}

void CUndoBar::AddAction(const QString& name) {
    m_list->addItem(name);
}

void CUndoBar::SetLabel(const QString& text) {
    m_label->setText(text);
}

QString CUndoBar::label() const {
    return m_label->text();
}

void CUndoBar::showCount(int count) {
    const QString format =
        m_direction == UndoDirection::Undo ? u"Undo %d Actions"_qs : u"Redo %d Actions"_qs;
    // The text is translated while it still holds %d; with the number in it, each count would be a
    // different text to look up.
    SetLabel(Translated(format).replace(u"%d"_qs, QString::number(count)));
}

CUndoButton::CUndoButton(QAction& action, UndoDirection direction, ActiveView activeView,
                         Apply apply, QWidget* parent)
    : QToolButton(parent),
      m_direction(direction),
      m_activeView(std::move(activeView)),
      m_apply(std::move(apply)) {
    setDefaultAction(&action);
    setPopupMode(QToolButton::MenuButtonPopup);
    m_dropDown = new QMenu(this);
    m_bar = new CUndoBar(direction, m_dropDown);
    auto* holder = new QWidgetAction(m_dropDown);
    // The action takes ownership of the bar; it is what lets a menu hold a widget in place of a
    // plain entry.
    holder->setDefaultWidget(m_bar);
    m_dropDown->addAction(holder);
    setMenu(m_dropDown);
    connect(m_dropDown, &QMenu::aboutToShow, this, &CUndoButton::fill);
    connect(m_bar, &CUndoBar::chosen, this, &CUndoButton::apply);
}

void CUndoButton::fill() {
    // Cleared before the view is checked, so without a view the list is empty instead of showing
    // the actions of an earlier one.
    m_bar->Clear();
    const CPicView* view = m_activeView();
    if (view == nullptr) {
        return;
    }
    QStringList names;
    if (m_direction == UndoDirection::Undo) {
        view->GetUndoActionList(names);
    } else {
        view->GetRedoActionList(names);
    }
    for (const QString& name : names) {
        m_bar->AddAction(Translated(name));
    }
}

void CUndoButton::apply(int count) {
    // Closed first, so that the menu is out of the way when the actions run.
    m_dropDown->close();
    m_apply(count);
}

}  // namespace tarvex
