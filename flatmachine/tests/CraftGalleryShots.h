#pragma once

#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/sheet/PropertySetting.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>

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
inline void SaveCraftSheetPages(prefsmith::CPropertySetting& sheet, const QString& folder,
                                const QString& language) {
    for (int page = 0; page < sheet.GetPageCount(); ++page) {
        sheet.SetActivePage(page);
        SaveCraftShot(sheet, folder, language + u"-page"_qs + QString::number(page + 1));
    }
    sheet.reject();
}

// `shots` taken into `folder` once in English and once in Chinese, each
// with the language manager started for it and Chinese fonts in place.
inline void TakeCraftShotsInBothLanguages(
    const QString& folder, const std::function<void(const QString& language)>& shots) {
    platform::substituteChineseFonts();
    QDir().mkpath(folder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        shots(language);
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace velmartest
