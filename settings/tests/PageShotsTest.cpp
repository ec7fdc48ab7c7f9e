/*
 * Builds the Settings sheet with sample tools and a sample menu, walks through its pages in each
 * language and saves a picture of each, then does the same for both tabs of a sheet with one page.
 * The language is set before a sheet is made, and pending events are handled before each picture
 * so that it shows the finished layout.
 */
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/pages/PropertyAccelerator.h"
#include "settings/pages/SetParameters.h"
#include "settings/sheet/PropertyPage.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"

#include <QDir>
#include <QMenu>
#include <QTabWidget>

#include <array>

namespace {

using PageShots = StartedStore;

// Not a check: renders every page of the Settings sheet, and a single-page
// sheet, in English and in Chinese as PNG files under /tmp/pages-shots/ to be
// looked at. Run with --gtest_also_run_disabled_tests --gtest_filter='PageShots*'.
TEST_F(PageShots, DISABLED_EveryPageInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/pages-shots"_qs);
    const std::array<prefsmith::SketchkitsInfoTag, 4> tools{{{u"Move"_qs, 40100},
                                                             {u"Pen"_qs, 40101},
                                                             {u"Rectangle Select"_qs, 40102},
                                                             {u"Line"_qs, 40103}}};
    // Declared outside the language loop, like the tools, so that both outlive every sheet that is
    // given a pointer to them.
    QMenu menu;
    menu.addAction(u"Compile"_qs)->setData(42809);
    menu.addAction(u"Simulate"_qs)->setData(42810);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        const auto sheet = prefsmith::MakeSettingsSheet(
            0x3F | prefsmith::kFlatMachinePage | prefsmith::kMachineTypePage, tools.data(), 4, 2,
            &menu);
        sheet->show();
        for (int index = 0; index < sheet->GetPageCount(); ++index) {
            sheet->SetActivePage(index);
            QCoreApplication::processEvents();
            // The title, without its spaces, becomes part of the file name, so pages with equal
            // titles in one language would overwrite each other's picture.
            QString name = sheet->GetPage(index)->title();
            name.remove(u' ');
            sheet->grab().save(u"/tmp/pages-shots/%1-%2.png"_qs.arg(language, name));
        }
        // A sheet with only this page is made without tools or menu, hence the null pointers and
        // zero counts.
        const auto single =
            prefsmith::MakeSettingsSheet(prefsmith::kPenBrushPage, nullptr, 0, 0, nullptr);
        single->show();
        QCoreApplication::processEvents();
        single->grab().save(u"/tmp/pages-shots/%1-single.png"_qs.arg(language));
        single->GetPage(0)->findChild<QTabWidget*>()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        single->grab().save(u"/tmp/pages-shots/%1-rectangle.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
