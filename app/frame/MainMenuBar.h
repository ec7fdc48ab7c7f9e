#pragma once

#include <QList>
#include <QMenuBar>
#include <QPointer>

class QMenu;

namespace tarvex {

// The frame's menu bar: the frame's own menus followed by the pull-downs of
// the active machine type's menu, with every item translated.
class MainMenuBar : public QMenuBar {
    Q_OBJECT

public:
    explicit MainMenuBar(QWidget* parent = nullptr);

    // The machine menu whose pull-downs follow the frame's menus; null for none.
    void setMachineMenu(QMenu* menu) { m_pMachineMenu = menu; }
    // Rebuilds the bar from the frame's `menus` (their items carry their
    // command ids as data) and the machine menu, every text translated from
    // its base text into the current language.
    void CreateFromMenu(const QList<QMenu*>& menus);

    // Names the first About item (command 57664) of `menu` or its pull-downs
    // "&About Tarvex..."; nothing without a menu.
    static void PrepareMenu(QMenu* menu);

private:
    QPointer<QMenu> m_pMachineMenu;
};

}  // namespace tarvex
