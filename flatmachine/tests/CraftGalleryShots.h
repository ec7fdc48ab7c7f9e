#pragma once

#include "settings/sheet/PropertySetting.h"

#include <QCoreApplication>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QWidget>

// The screenshots the craft dialogs' galleries write, as PNG files in a
// folder, to be looked at.
namespace velmartest {

// `window` shown at its size hint, as `folder`/`name`.png.
inline void SaveCraftShot(QWidget& window, const QString& folder, const QString& name) {
    window.show();
    window.resize(window.sizeHint());
    QCoreApplication::processEvents();
    window.grab().save(folder + u'/' + name + u".png"_qs);
}

// `menu` popped up at `at`, as `folder`/`name`.png; closed after.
inline void SaveCraftMenuShot(QMenu& menu, QPoint at, const QString& folder, const QString& name) {
    menu.popup(at);
    QCoreApplication::processEvents();
    menu.grab().save(folder + u'/' + name + u".png"_qs);
    menu.close();
}

// Each page of the advanced settings `sheet` as `folder`/`language`-pageN.png,
// from 1; the sheet is cancelled after.
inline void SaveCraftSheetPages(CPropertySetting& sheet, const QString& folder,
                                const QString& language) {
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        sheet.SetActivePage(page);
        SaveCraftShot(sheet, folder, language + u"-page"_qs + QString::number(page + 1));
    }
    sheet.reject();
}

}  // namespace velmartest
