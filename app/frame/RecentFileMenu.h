#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

namespace tarvex {

// The numbered entries of the recent-file list in the File menu, placed
// before a given item and made anew each time the menu opens. Entry n
// carries the command 0xE110 + n; an empty list shows "Recent File" greyed.
class RecentFileMenu : public QObject {
public:
    RecentFileMenu(QMenu& menu, QAction& before, std::function<QStringList()> files,
                   std::function<void(int index)> open);

    void Refresh();

    // "&1 ~/patterns/SWEATER.VEK": the number (its last digit the mnemonic
    // up to 10), then the path with the home folder as "~", shortened to its
    // last folder and file name when long.
    static QString EntryText(int index, const QString& path, const QString& homeFolder);

private:
    QMenu& m_menu;
    QAction& m_before;
    std::function<QStringList()> m_files;
    std::function<void(int)> m_open;
    QList<QAction*> m_entries;
};

}  // namespace tarvex
