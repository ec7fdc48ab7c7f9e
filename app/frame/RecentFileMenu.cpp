/*
 * Keeps the recent-file entries of a menu up to date by deleting and rebuilding them each time the
 * menu is about to show. The list is fetched anew through a callback, and a chosen entry passes
 * its index back through another.
 */
#include "app/frame/RecentFileMenu.h"

#include "app/frame/Commands.h"
#include "language/LanguageHelper.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace tarvex {
namespace {

constexpr qsizetype kLongestShownPath = 60;

QString shownPath(const QString& path, const QString& homeFolder) {
    QString shown = path;
    // The added slash keeps a home of /home/u from matching /home/u2/a.
    if (!homeFolder.isEmpty() && shown.startsWith(homeFolder + u'/')) {
        shown = u"~"_qs + shown.mid(homeFolder.size());
    }
    // Measured after the home folder was shortened, so a long path may still fit.
    if (shown.size() > kLongestShownPath) {
        const QFileInfo file(path);
        shown = u"\u2026/"_qs + file.dir().dirName() + u'/' + file.fileName();
    }
    return shown;
}

}  // namespace

RecentFileMenu::RecentFileMenu(QMenu& menu, QAction& before, std::function<QStringList()> files,
                               std::function<void(int index)> open)
    : QObject(&menu),
      m_menu(menu),
      m_before(before),
      m_files(std::move(files)),
      m_open(std::move(open)) {
    connect(&m_menu, &QMenu::aboutToShow, this, &RecentFileMenu::Refresh);
    Refresh();
}

void RecentFileMenu::Refresh() {
    // A deleted action leaves its menu by itself; the list must then be cleared of the dead
    // pointers.
    qDeleteAll(m_entries);
    m_entries.clear();
    const QStringList files = m_files();
    for (int index = 0; index < files.size(); ++index) {
        auto* entry = new QAction(EntryText(index, files[index], QDir::homePath()), &m_menu);
        entry->setData(command::RecentFile1 + index);
        entry->setStatusTip(files[index]);
        connect(entry, &QAction::triggered, this, [this, index] { m_open(index); });
        m_entries.append(entry);
    }
    if (m_entries.isEmpty()) {
        auto* placeholder = new QAction(CLanguageHelper::GetLangString(u"Recent File"_qs), &m_menu);
        placeholder->setEnabled(false);
        m_entries.append(placeholder);
    }
    m_menu.insertActions(&m_before, m_entries);
}

QString RecentFileMenu::EntryText(int index, const QString& path, const QString& homeFolder) {
    const int number = index + 1;
    QString label = QString::number(number);
    // Gives "&3" for 3 and "1&0" for 10, while 11 gets no mnemonic.
    if (number <= 10) {
        label.insert(label.size() - 1, u'&');
    }
    // Doubled so that an ampersand in a path is shown and not taken as a mnemonic.
    return label + u' ' + shownPath(path, homeFolder).replace(u'&', u"&&"_qs);
}

}  // namespace tarvex
