// "Yarns Settings": the pages through the table, paging, Clear, the .YNS
// export and import, and the Yarn Configure command around it.
#include "flatmachine/VelmarType.h"
#include "flatmachine/controls/TableCtrl.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/yarn/YarnSetDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "platform/archive/Archive.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using velmar::CYarnSetDlg;
using velmar::YarnPage;
using velmar::YarnPageByte;

std::vector<YarnPage> NumberedPages() {
    std::vector<YarnPage> pages(32);
    for (std::size_t page = 0; page < pages.size(); ++page) {
        pages[page].fill(static_cast<std::uint8_t>(page + 1));
    }
    return pages;
}

class YarnSettings : public StartedStore {
protected:
    YarnSettings() { vektest::presenter().clear(); }

    // The dialog on a machine of `systemSetting`, holding `pages`.
    CYarnSetDlg& Open(int systemSetting, std::vector<YarnPage> pages) {
        SetVelmarParameters(VelmarSystem, systemSetting);
        m_dialog = std::make_unique<CYarnSetDlg>();
        m_dialog->Pages() = std::move(pages);
        m_dialog->OnInitDialog();
        return *m_dialog;
    }
    QString Path(const QString& name) const { return m_folder + name; }

    const QString m_folder = vektest::scratchFolder();
    std::unique_ptr<CYarnSetDlg> m_dialog;
};

TEST_F(YarnSettings, ThreeSystemsShowThreeColumnsAndStoreNoFourth) {
    std::vector<YarnPage> pages(1);
    pages[0][YarnPageByte(1, 1)] = 0x3A;
    pages[0][YarnPageByte(1, 4)] = 0x77;
    pages[0][700] = 0x42;
    CYarnSetDlg& dialog = Open(2, pages);
    velmar::CTableCtrl& table = dialog.Table();
    ASSERT_EQ(table.GetColumnCount(), 4);
    ASSERT_EQ(table.GetRowCount(), 65);
    const QString headings[] = {u"1\n(3)"_qs, u"2\n(2)"_qs, u"3\n(1)"_qs};
    for (int column = 1; column <= 3; ++column) {
        EXPECT_EQ(table.GetItemText(0, column), headings[column - 1]);
        EXPECT_EQ(table.GetColumnWidth(column), 122);
    }
    EXPECT_EQ(table.GetItemText(1, 0), u"64"_qs);
    EXPECT_EQ(table.GetItemText(64, 0), u"1"_qs);
    EXPECT_EQ(table.GetCell(64, 0)->GetImage(), 1);
    EXPECT_EQ(table.GetCell(63, 0)->GetImage(), 0);
    EXPECT_EQ(table.GetVisibleNonFixedCellRange().row, 64);
    EXPECT_EQ(table.GetItemText(64, 1), u"3-A"_qs);
    EXPECT_EQ(table.GetItemText(64, 2), u" - "_qs);
    EXPECT_EQ(dialog.PageLabel().text(), u"- 1 -"_qs);

    const struct {
        int column;
        QString text;
        std::uint8_t byte;
    } typed[] = {{1, u"3-a"_qs, 0x3A}, {2, u" -5"_qs, 0x05}, {3, u"3- "_qs, 0x30}};
    for (const auto& cell : typed) {
        table.SetItemText(63, cell.column, cell.text);
    }
    dialog.accept();
    const YarnPage& stored = dialog.Pages()[0];
    for (const auto& cell : typed) {
        EXPECT_EQ(stored[YarnPageByte(2, cell.column)], cell.byte) << cell.column;
    }
    EXPECT_EQ(stored[YarnPageByte(1, 1)], 0x3A);
    EXPECT_EQ(stored[YarnPageByte(1, 4)], 0);
    EXPECT_EQ(stored[700], 0x42);
}

TEST_F(YarnSettings, PagingStopsAtTheFirstAndTheThirtySecondPage) {
    CYarnSetDlg& dialog = Open(1, {});
    ASSERT_EQ(dialog.Pages().size(), 1u);
    dialog.PrevButton().click();
    EXPECT_EQ(dialog.GetPageNumber(), 1);

    dialog.Table().SetItemText(64, 1, u"1-2"_qs);
    dialog.NextButton().click();
    EXPECT_EQ(dialog.Pages()[0][0], 0x12);
    EXPECT_EQ(dialog.Table().GetItemText(64, 1), u" - "_qs);
    for (int click = 0; click < 40; ++click) {
        dialog.NextButton().click();
    }
    EXPECT_EQ(dialog.GetPageNumber(), 32);
    EXPECT_EQ(dialog.Pages().size(), 32u);
    EXPECT_EQ(dialog.PageLabel().text(), u"- 32 -"_qs);
    dialog.PrevButton().click();
    EXPECT_EQ(dialog.PageLabel().text(), u"- 31 -"_qs);
}

TEST_F(YarnSettings, ClearZeroesThePageShownOnly) {
    CYarnSetDlg& dialog = Open(4, NumberedPages());
    for (int page = 1; page < 5; ++page) {
        dialog.NextButton().click();
    }
    ASSERT_EQ(dialog.GetPageNumber(), 5);
    EXPECT_EQ(dialog.Table().GetItemText(64, 1), u" -5"_qs);
    dialog.ClearButton().click();
    EXPECT_EQ(dialog.Table().GetItemText(64, 1), u" - "_qs);
    EXPECT_EQ(dialog.Pages()[4], YarnPage{});
    EXPECT_EQ(dialog.Pages()[3][1000], 4);
    EXPECT_EQ(dialog.Pages()[5][0], 6);
}

TEST_F(YarnSettings, ExportedPagesImportBack) {
    CYarnSetDlg& dialog = Open(4, NumberedPages());
    dialog.Table().SetItemText(64, 1, u"A-B"_qs);
    const QString path = Path(u"all.YNS"_qs);
    vektest::presenter().scriptFile(path);
    dialog.ExportButton().click();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"export success!"_qs});
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.size(), 8200);
    QString folder;
    GetMainStringParameters(MainYnsPath, folder);
    EXPECT_EQ(folder, m_folder);

    for (YarnPage& page : dialog.Pages()) {
        page.fill(0);
    }
    vektest::presenter().clear();
    vektest::presenter().scriptFile(path);
    dialog.ImportButton().click();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"import success!"_qs});
    EXPECT_EQ(dialog.Table().GetItemText(64, 1), u"A-B"_qs);
    EXPECT_EQ(dialog.Pages()[31][255], 32);
    EXPECT_EQ(dialog.Pages()[31][256], 0);
}

TEST_F(YarnSettings, FilesThatCannotBeTakenChangeNothing) {
    const auto write = [this](const QString& name, std::int32_t version, std::int32_t count,
                              qsizetype bytes) {
        platform::ArchiveWriter data;
        data.writeI32(version);
        data.writeI32(count);
        data.writeBytes(QByteArray(bytes, '\x11'));
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data.data());
        return Path(name);
    };
    const struct {
        const char* name;
        QString path;
        QString told;
    } cases[] = {
        {.name = "version 257",
         .path = write(u"257.YNS"_qs, 257, 32, 32 * 256),
         .told = u"version not match."_qs},
        {.name = "cut short",
         .path = write(u"short.YNS"_qs, 256, 32, 31 * 256 + 10),
         .told = u"file error"_qs},
        {.name = "missing", .path = Path(u"none.YNS"_qs), .told = u"can not open file"_qs},
    };
    CYarnSetDlg& dialog = Open(4, NumberedPages());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vektest::presenter().clear();
        vektest::presenter().scriptFile(c.path);
        dialog.ImportButton().click();
        EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{c.told});
        EXPECT_EQ(dialog.Pages(), NumberedPages());
    }
}

// Shows the dialog of a three-system machine in both languages as PNG files
// under /tmp/velmar-yarn/ to be looked at.
TEST_F(YarnSettings, DISABLED_TheDialogInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/velmar-yarn"_qs);
    std::vector<YarnPage> pages = NumberedPages();
    pages[0][YarnPageByte(1, 1)] = 0x3A;
    pages[0][YarnPageByte(2, 2)] = 0x05;
    pages[0][YarnPageByte(3, 3)] = 0x30;
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        CYarnSetDlg& dialog = Open(2, pages);
        dialog.Table().SetFocusCell(63, 2);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/velmar-yarn/%1-yarns.png"_qs.arg(language));
        m_dialog.reset();
        CLanguageHelper::StopLanguageManager();
    }
}

class YarnConfigure : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 1);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        m_machine->YarnSettings()[1][0] = 0x20;
    }
    bool Run(std::function<void(CYarnSetDlg&)> answer) {
        vektest::whenModal<CYarnSetDlg>(std::move(answer));
        return m_machine->ExecMachineMenu(42810, &m_mainWindow, {}, m_bar);
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
    velmartest::MessageLog m_mainWindow;
    QToolBar m_bar;
};

TEST_F(YarnConfigure, OkTakesThePagesBackAndCancelLeavesThem) {
    EXPECT_FALSE(Run([](CYarnSetDlg& dialog) {
        dialog.ClearButton().click();
        dialog.reject();
    }));
    EXPECT_EQ(m_machine->YarnSettings()[1][0], 0x20);
    EXPECT_EQ(std::ranges::count(m_mainWindow.numbers, platform::WM_SET_MODIFIED), 0);

    EXPECT_TRUE(Run([](CYarnSetDlg& dialog) {
        EXPECT_EQ(dialog.Pages().size(), 32u);
        dialog.NextButton().click();
        EXPECT_EQ(dialog.Table().GetItemText(64, 1), u"2- "_qs);
        dialog.Table().SetItemText(64, 1, u"3-4"_qs);
        dialog.accept();
    }));
    EXPECT_EQ(m_machine->YarnSettings()[1][0], 0x34);
    EXPECT_EQ(std::ranges::count(m_mainWindow.numbers, platform::WM_SET_MODIFIED), 1);
}

}  // namespace
