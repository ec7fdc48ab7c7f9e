#pragma once

#include <QListWidget>
#include <QToolButton>

#include <functional>

class QLabel;
class QMenu;

namespace tarvex {

class CPicView;

enum class UndoDirection { Undo, Redo };

// The list of the drop-down: the entry under the pointer and all above it are
// selected, and releasing the button over an entry chooses that many.
class CUndoListBox : public QListWidget {
    Q_OBJECT

public:
    explicit CUndoListBox(QWidget* parent = nullptr);

signals:
    void hovered(int count);
    void chosen(int count);

protected:
    // A press is swallowed: the selection follows the pointer.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The entries from the first down to the one under `position`; 0 below
    // the last.
    int countAt(QPoint position) const;
};

// The inside of the drop-down: the list of actions, newest first, and a line
// under it with the number of actions selected.
class CUndoBar : public QWidget {
    Q_OBJECT

public:
    explicit CUndoBar(UndoDirection direction, QWidget* parent = nullptr);

    void Clear();
    void AddAction(const QString& name);
    void SetLabel(const QString& text);
    QString label() const;
    CUndoListBox& list() const { return *m_list; }

signals:
    void chosen(int count);

private:
    void showCount(int count);

    UndoDirection m_direction;
    CUndoListBox* m_list = nullptr;
    QLabel* m_label = nullptr;
};

// The undo or redo button of the tool bar: a click applies its action once,
// the arrow opens the list of the active view's actions, from which several
// are undone or redone at once.
class CUndoButton : public QToolButton {
    Q_OBJECT

public:
    using ActiveView = std::function<CPicView*()>;
    // Undoes or redoes that many actions.
    using Apply = std::function<void(int count)>;

    CUndoButton(QAction& action, UndoDirection direction, ActiveView activeView, Apply apply,
                QWidget* parent = nullptr);

    CUndoBar& bar() const { return *m_bar; }
    QMenu& dropDown() const { return *m_dropDown; }

private:
    // Fills the list with the active view's actions, translated.
    void fill();
    void apply(int count);

    UndoDirection m_direction;
    ActiveView m_activeView;
    Apply m_apply;
    QMenu* m_dropDown = nullptr;
    CUndoBar* m_bar = nullptr;
};

}  // namespace tarvex
