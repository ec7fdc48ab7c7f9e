// Not a check: the machine-file page's Row menu and tool dialogs in English
// and in Chinese, as PNG files under /tmp/velmar-cnttools/ to be looked at.
// Run with --gtest_also_run_disabled_tests --gtest_filter='CntToolsGallery*'.
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/cntview/tools/CntCycleDlg.h"
#include "flatmachine/cntview/tools/CntFindDlg.h"
#include "flatmachine/cntview/tools/CntFixedDlg.h"
#include "flatmachine/cntview/tools/CntStatDlg.h"
#include "flatmachine/cntview/tools/CntSwapDlg.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/tests/CntPages.h"
#include "flatmachine/tests/ControlEvents.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>

namespace {

using CntToolsGallery = StartedStore;

const QString kCntToolsGalleryFolder = u"/tmp/velmar-cnttools"_qs;

void Save(QWidget& window, const QString& language, const QString& name) {
    window.show();
    window.resize(window.sizeHint());
    QCoreApplication::processEvents();
    window.grab().save(kCntToolsGalleryFolder + u'/' + language + u'-' + name + u".png"_qs);
}

TEST_F(CntToolsGallery, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(kCntToolsGalleryFolder);
    SetVelmarParameters(VelmarSystem, prefsmith::CPropertyMachineType::GetSystem(3));
    std::vector<cntfile::tagPellokCntPage> rows(12);
    for (std::size_t r = 0; r < rows.size(); r += 3) {
        rows[r].carrierWord[r % 2] = static_cast<std::uint16_t>(1u << (8 + r % 5) | 0x80);
        rows[r].rockingBoard = r % 2 == 0 ? 0xC1 : 0x80;
        rows[r].racking = static_cast<std::uint8_t>(r);
    }
    const QString path = vektest::scratchFolder() + u"/GALLERY.CNT"_qs;
    velmartest::WriteCntPages(path, rows);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        {
            velmar::CActionView page;
            page.LoadCntFile(path, false, false);
            Save(page.RowMenu(), language, u"row-menu"_qs);

            const velmar::tagCntStatData data = velmar::CollectCntStatistics(page.Rows(), 3, 3);
            velmar::CCntStatDlg stat(&data, &page);
            Save(stat, language, u"stat"_qs);

            velmar::CCntFindDlg find(&page);
            velmartest::click(find.Condition().CarrierButton(1), {3, 3});
            find.OnFind();
            Save(find, language, u"find"_qs);

            std::vector<cntfile::tagPrmData> cycles{{1, 4, 2, 0}, {5, 12, 3, 0}, {}, {}};
            velmar::CCntCycleDlg cycle(&cycles, 12, &page);
            Save(cycle, language, u"cycle"_qs);

            velmar::CCntSwapDlg swap(3, &page);
            Save(swap, language, u"swap"_qs);
            for (const int systems : {2, 3, 4}) {
                velmar::CCntFixedDlg fixed(3, 12, systems, &page);
                Save(fixed, language, u"fixed-%1"_qs.arg(systems));
            }
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
