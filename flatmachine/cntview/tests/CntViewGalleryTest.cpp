// Not a check: the "View CNT" page over the compiled jersey sample, in
// English and in Chinese, as PNG files under /tmp/velmar-cntview/ to be
// looked at: the second row, the same row after a stitch is edited and
// saved, and that row in the file opened again.
// Run with --gtest_also_run_disabled_tests --gtest_filter='CntViewGallery*'.
#include "flatmachine/cntview/ActWnd.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/controls/ControlNotify.h"
#include "flatmachine/controls/ValueStatic.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/tests/StartedStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using CntViewGallery = StartedStore;

const QString kCntViewGalleryFolder = u"/tmp/velmar-cntview"_qs;

// The jersey sample compiled by the compile program; its CNT file.
QString CompiledSample() {
    QDir sample(kCntViewGalleryFolder + u"/sample"_qs);
    sample.removeRecursively();
    QDir().mkpath(sample.path());
    const QDir source(QStringLiteral(VEK_SAMPLES_FOLDER) + u"/jersey-cable"_qs);
    for (const QString& name : source.entryList(QDir::Files)) {
        QFile::copy(source.filePath(name), sample.filePath(name));
    }
    QProcess compile;
    compile.start(
        vektest::programFolder() + u"pellok3"_qs,
        {u"FILE="_qs + sample.filePath(u"SWATCH.BMP"_qs), u"QUIET=1"_qs, u"LANGUAGE=english"_qs});
    EXPECT_TRUE(compile.waitForFinished(60000));
    EXPECT_EQ(compile.exitCode(), 0) << compile.readAllStandardError().toStdString();
    return sample.filePath(u"SWATCH.CNT"_qs);
}

void CntViewGallerySave(velmar::CActionView& page, const QString& name) {
    page.resize(page.sizeHint());
    QCoreApplication::processEvents();
    page.grab().save(kCntViewGalleryFolder + u'/' + name + u".png"_qs);
}

TEST_F(CntViewGallery, DISABLED_TheCompiledSampleInBothLanguages) {
    platform::substituteChineseFonts();
    SetVelmarParameters(VelmarSystem, prefsmith::CPropertyMachineType::GetSystem(3));
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        const QString cnt = CompiledSample();
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        {
            velmar::CActionView page;
            page.show();
            page.LoadCntFile(cnt, false, false);
            ASSERT_TRUE(page.HoldsMachineFile());
            page.OnNextRow();
            CntViewGallerySave(page, language + u"-row2"_qs);
            page.ActWnd().Bar(1).SetValue(7);
            velmar::notifyParentChanged(page.ActWnd().Bar(1));
            CntViewGallerySave(page, language + u"-edited"_qs);
            vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
            page.OnSaveCnt();
            EXPECT_FALSE(page.SaveEnabled());
        }
        velmar::CActionView reopened;
        reopened.show();
        reopened.LoadCntFile(cnt, false, false);
        reopened.GoToRow(2);
        EXPECT_EQ(reopened.Rows().Row(1).stitch[0], 7);
        CntViewGallerySave(reopened, language + u"-reopened"_qs);
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
