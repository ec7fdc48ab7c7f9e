// Other makers' programs converted into HCD files from the flat machine's
// Tools menu.
#include "compiler/cnt/CntFileHeader.h"
#include "compiler/exports/CompileImpl.h"
#include "compiler/tests/KnitcadFiles.h"
#include "compiler/tests/StollProgramFixture.h"
#include "flatmachine/FlatMachineInfo.h"
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/controls/ProgressHcdDlg.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/tests/BoxTexts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using velmar::CProgressHcdDlg;

// Carrier 3 there and back along a 12-needle row: two CNT pages.
QByteArray KnitcadDesign() {
    using namespace knitcadtest;
    // The same row goes in twice and the same page twice; the tests below count two CNT pages from
    // this design.
    const std::vector<int> row{100, 1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 101};
    Page page;
    page.Set(3, 1).KnitsFront().Or(4, 0x02).Set(40, 0x01);
    const Bytes file = File({DesignSection({row, row}), CarrierSetSection({{1, {{1, 3, 0}}}}),
                             ProgramSection(0, {page, page})});
    return {reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())};
}

class ForeignHcdConversion : public velmartest::ShapedMachine {
protected:
    // The base class sets up first, since it provides the machine on which the commands run.
    void SetUp() override {
        ShapedMachine::SetUp();
        m_folder = QDir(vektest::scratchFolder());
    }

    // Returns what the command returns: true if at least one file was converted, false after
    // Cancel or when the only file fails. File choices and answers must be scripted before this
    // call.
    bool Run(std::uint32_t command) {
        QToolBar bar;
        return m_machine->ExecMachineMenu(command, &m_window, u"Untitled"_qs, bar);
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = m_folder.filePath(name);
        vektest::writeFile(path, bytes);
        return path;
    }
    // Asked of the machine rather than fixed, so the file names and header checks follow the
    // machine the fixture supplies.
    int Systems() const {
        return m_machine->FlatInfo()[velmar::tagFlatMachineInfo::KnittingSystems];
    }
    // A Stoll program `name` with its jacquard file, for this machine.
    QString WriteStollProgram(const QString& name) {
        // The program's file name starts with the machine type, so CARDIGAN becomes
        // CMS301.CARDIGAN.SIN on one system and CMS320TC.CARDIGAN.SIN otherwise.
        Write(u"%1%2.SIN"_qs.arg(Systems() == 1 ? u"CMS301."_qs : u"CMS320TC."_qs, name),
              stolltest::TwoRowProgram);
        // The jacquard file's path is returned because that is the file the user picks; the SIN
        // file has to be found beside it.
        return Write(name + u".JAC"_qs, stolltest::TwoRowJacquard);
    }
    // The CNT pages of the HCD file `name`, after its header; -1 when it
    // does not read.
    int CntPages(const QString& name) const {
        compile::tagHcdBufferInfo parts;
        // A result of 0 means that the HCD file could not be read.
        if (compile::CCompileImpl::CF_5(m_folder.filePath(name), parts, 1, nullptr) == 0) {
            return -1;
        }
        const std::span<const std::uint8_t> cnt = parts.parts[compile::CntSlot].bytes();
        // Word 2 of the CNT header holds the number of knitting systems, so each page count also
        // checks that the file was made for this machine.
        EXPECT_EQ(compile::tagCntFileHeader::Read(cnt)[2], static_cast<std::uint32_t>(Systems()));
        return static_cast<int>(compile::CntPageCountOf(cnt.size()));
    }
    QString Converted(const QString& name) const {
        return u"Success\n\nConverted:\n"_qs + m_folder.filePath(name);
    }

    QWidget m_window;
    QDir m_folder;
};

TEST_F(ForeignHcdConversion, AKnitcadFileBecomesTheHcdFileBesideIt) {
    const QString design = Write(u"SWEATER.000"_qs, KnitcadDesign());
    vektest::presenter().scriptFiles({design});
    ASSERT_TRUE(Run(velmar::command::KnitcadToHcd));
    const platform::FileRequest& request = vektest::presenter().fileRequests().back();
    EXPECT_EQ(request.kind, platform::FileDialogKind::OpenMany);
    EXPECT_EQ(request.filter, u"KnitCAD Files (*.000)"_qs);
    EXPECT_EQ(request.caption, u"Change KnitCAD To HCD File - Converter Version 856"_qs);
    // No HCD file exists yet, so the result is the only box and no question comes before it.
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{Converted(u"SWEATER.HCD"_qs)});
    EXPECT_EQ(CntPages(u"SWEATER.HCD"_qs), 2);

    // Converting it again asks first; Cancel leaves the file as it is.
    const QString hcd = m_folder.filePath(u"SWEATER.HCD"_qs);
    // Recognisable contents in place of the converted file show whether the next run touched it.
    vektest::writeFile(hcd, "older");
    vektest::presenter().scriptFiles({design});
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(Run(velmar::command::KnitcadToHcd));
    EXPECT_EQ(vektest::readFile(hcd), "older");
    vektest::presenter().scriptFiles({design});
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    EXPECT_TRUE(Run(velmar::command::KnitcadToHcd));
    // A count of 2 instead of -1 proves that the text "older" was replaced by a readable HCD file.
    EXPECT_EQ(CntPages(u"SWEATER.HCD"_qs), 2);
}

TEST_F(ForeignHcdConversion, AStollProgramChosenByItsJacquardFileBecomesItsHcdFile) {
    // Only the JAC path is handed over, although WriteStollProgram has written a SIN file as well.
    vektest::presenter().scriptFiles({WriteStollProgram(u"CARDIGAN"_qs)});
    ASSERT_TRUE(Run(velmar::command::StollToHcd));
    const platform::FileRequest& request = vektest::presenter().fileRequests().back();
    EXPECT_EQ(request.caption, u"Change Stoll To HCD File - Converter Version 100002"_qs);
    EXPECT_EQ(request.filter, u"Stoll Jacquard Files (*.JAC)"_qs);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{Converted(u"CARDIGAN.HCD"_qs)});
    EXPECT_EQ(CntPages(u"CARDIGAN.HCD"_qs), 4);
}

TEST_F(ForeignHcdConversion, AFileThatDoesNotConvertIsToldWithTheConvertersMessage) {
    QByteArray damaged = KnitcadDesign();
    // Spoils the first byte alone, so the file keeps its length and the rest of its contents.
    damaged[0] = 'X';
    vektest::presenter().scriptFiles({Write(u"DAMAGED.000"_qs, damaged)});
    EXPECT_FALSE(Run(velmar::command::KnitcadToHcd));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"file type err.[-21]"_qs});
    // A failed conversion must not leave a partial HCD file behind.
    EXPECT_FALSE(QFile::exists(m_folder.filePath(u"DAMAGED.HCD"_qs)));

    // Without this, boxTexts would still hold the message of the first failure.
    vektest::presenter().clear();
    // No SIN file is written for this name, so the jacquard file stands alone.
    vektest::presenter().scriptFiles({Write(u"LONELY.JAC"_qs, stolltest::PlainJacquard)});
    EXPECT_FALSE(Run(velmar::command::StollToHcd));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"unknown data err.[-2]"_qs});
    EXPECT_FALSE(QFile::exists(m_folder.filePath(u"LONELY.HCD"_qs)));
}

// The command hands back no pointer to its window, so it is looked up among the application's
// top-level widgets. Null means that no conversion window exists.
CProgressHcdDlg* ConversionWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<CProgressHcdDlg*>(window)) {
            return dialog;
        }
    }
    return nullptr;
}

TEST_F(ForeignHcdConversion, SeveralFilesConvertUnderTheConversionWindow) {
    QByteArray damaged = KnitcadDesign();
    damaged[0] = 'X';
    const QString first = Write(u"FIRST.000"_qs, KnitcadDesign());
    // Placed between two good files to show that a failure does not end the run: LAST.000 must
    // still be converted.
    const QString broken = Write(u"BROKEN.000"_qs, damaged);
    const QString last = Write(u"LAST.000"_qs, KnitcadDesign());
    // The one result that already exists, so the question names this file and a single scripted
    // answer is enough.
    const QString older = Write(u"LAST.HCD"_qs, "older");
    vektest::presenter().scriptFiles({first, broken, last});
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    // True although BROKEN.000 fails. The window outlives the call, which is why it can be
    // examined afterwards.
    ASSERT_TRUE(Run(velmar::command::KnitcadToHcd));
    const CProgressHcdDlg* window = ConversionWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // This form of arg() fills the three places in one pass, so a percent sign in a path is not
    // taken for another place.
    EXPECT_EQ(window->Log().toPlainText(),
              u"File:%1 --- Success\nFile:%2 --- Failure\nFile:%3 --- Success\n"_qs.arg(
                  first, broken, last));
    // The bar reaches its end even with a failed file, as it measures progress and not success.
    EXPECT_EQ(window->Bar().value(), 100);
    // The order matters: the question comes before any conversion, then the message of the broken
    // file. No closing list of converted files follows, unlike after a single file.
    EXPECT_EQ(vektest::boxTexts(),
              (std::vector<QString>{u"Converted files replace files of the same name, such as "
                                    u"%1. Replace them?"_qs.arg(older),
                                    u"file type err.[-21]"_qs}))
        << "the one that is there is named; the window tells the results";
    EXPECT_EQ(CntPages(u"FIRST.HCD"_qs), 2);
    EXPECT_EQ(CntPages(u"LAST.HCD"_qs), 2);
}

}  // namespace
