#include "cntcompiler/CompileProgressDlg.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <sstream>

using pellok::CCompileProgressDlg;
using pellok::StreamProgress;

namespace {

QString TextOf(const CCompileProgressDlg& dialog) {
    return dialog.findChild<QLabel*>("progressText")->text();
}

int BarOf(const CCompileProgressDlg& dialog) {
    return dialog.findChild<QProgressBar*>()->value();
}

TEST(CompileProgressDlg, StartsEmptyAndModeless) {
    CCompileProgressDlg dialog;
    EXPECT_EQ(dialog.parent(), nullptr);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->maximum(), 100);
    EXPECT_EQ(BarOf(dialog), 0);
    EXPECT_EQ(TextOf(dialog), "0");
    bool hasGroupLabel = false;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        hasGroupLabel = hasGroupLabel || label->text() == "进度";
    }
    EXPECT_TRUE(hasGroupLabel);

    dialog.Create();
    dialog.Create();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.isModal());
}

TEST(CompileProgressDlg, CompileAndCheckTexts) {
    CCompileProgressDlg dialog;
    dialog.Create();
    dialog.SetProgress(12, 40, 0);
    EXPECT_EQ(BarOf(dialog), 40);
    EXPECT_EQ(TextOf(dialog), "正在编译....40,12");
    dialog.SetProgress(3, 75, 1);
    EXPECT_EQ(BarOf(dialog), 75);
    EXPECT_EQ(TextOf(dialog), "撞针检测....75");
}

TEST(StreamProgress, OneLinePerPercentOrPhaseChange) {
    std::ostringstream out;
    StreamProgress progress(out);
    progress.Create();
    progress.SetProgress(1, 0, 0);
    progress.SetProgress(2, 0, 0);
    progress.SetProgress(3, 1, 0);
    progress.SetProgress(4, 1, 0);
    progress.SetProgress(1, 1, 1);
    progress.SetProgress(2, 1, 1);
    progress.SetProgress(3, 2, 1);
    EXPECT_EQ(out.str(),
              "正在编译....0,1\n"
              "正在编译....1,3\n"
              "撞针检测....1\n"
              "撞针检测....2\n");
}

TEST(ProgressSink, PickedByWindows) {
    EXPECT_NE(dynamic_cast<CCompileProgressDlg*>(pellok::MakeProgressSink(true).get()), nullptr);
    EXPECT_NE(dynamic_cast<StreamProgress*>(pellok::MakeProgressSink(false).get()), nullptr);
}

}  // namespace
