// Not a check: the "Craft Bill" dialog and its advanced settings pages, in
// English and in Chinese, as PNG files under /tmp/velmar-craft/ to be looked
// at: the dialog as it opens, with a v neck, and each page of the sheet.
// Run with --gtest_also_run_disabled_tests --gtest_filter='CraftCxGallery*'.
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "language/LanguageHelper.h"
#include "platform/fonts/ChineseFonts.h"
#include "settings/sheet/PropertySetting.h"
#include "tests/support/ModalWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using CraftCxGallery = velmartest::ShapedMachine;

const QString kFolder = u"/tmp/velmar-craft"_qs;

void Save(QWidget& window, const QString& name) {
    window.show();
    window.resize(window.sizeHint());
    QCoreApplication::processEvents();
    window.grab().save(kFolder + u'/' + name + u".png"_qs);
}

TEST_F(CraftCxGallery, DISABLED_TheDialogAndItsPagesInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(kFolder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        {
            velmar::CCraftCxDlg dialog(*m_machine);
            Save(dialog, language + u"-dialog"_qs);
            dialog.NeckKindCombo().setCurrentIndex(velmar::tagCraftCxFields::VNeck);
            dialog.SymmetryCheck(true).click();
            Save(dialog, language + u"-dialog-vneck"_qs);
            vektest::whenModal<CPropertySetting>([&language](CPropertySetting& sheet) {
                for (int page = 0; page < sheet.GetPageCount(); ++page) {
                    sheet.SetActivePage(page);
                    Save(sheet, language + u"-page"_qs + QString::number(page + 1));
                }
                sheet.reject();
            });
            dialog.Button(u"Advanced"_qs).click();
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
