/*
 * Drives the user-micro editor through its widgets and checks the page bytes, the machine's stored
 * micros and the import made from them. The fixture makes a shaping machine over a logging main
 * window; Open runs the machine's command and finds the dialog among the window's children. The
 * dialog outlives OK and Cancel, so a reference from the first Open serves later ones. Page
 * answers and file choices are set up before the click that needs them.
 */
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/dialogs/AssignPageDlg.h"
#include "flatmachine/import/UserMicroImport.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/usermicro/MicroItems.h"
#include "flatmachine/usermicro/UwdDlg.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"
#include "machinebase/funclines/FuncLineCommand.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>

namespace {

using velmar::CUwdDlg;

// Written out as numbers, so a changed layout makes the size checks fail: 64 colours and 48 values
// make a row of 112 bytes, and 64 rows a page of 7168.
constexpr std::size_t kUwdDlgItemBytes = 7168;
constexpr std::size_t kUwdDlgRowBytes = 112;

void TypeDigit(QWidget& dialog, int digit) {
    const auto key = static_cast<Qt::Key>(Qt::Key_0 + digit);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::number(digit));
    QCoreApplication::sendEvent(&dialog, &press);
}

// Has to be called before the action that asks: the page dialog is modal, so that action does not
// return until this callback has filled it in and pressed OK. `page` counts from 1.
void AnswerPage(int page) {
    vektest::whenModal<velmar::CAssignPageDlg>([page](velmar::CAssignPageDlg& ask) {
        ask.PageEdit().setText(QString::number(page));
        ask.OkButton().click();
    });
}

// The user-micro editor of a shaped pattern's machine, opened by its
// command over a main window that logs its messages.
class UserMicroDialog : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(20, 40);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
    }
    CUwdDlg& Open() {
        QToolBar bar;
        EXPECT_TRUE(m_machine->ExecMachineMenu(velmar::command::UserMicro, &m_main, {}, bar));
        auto* dialog = m_main.findChild<CUwdDlg*>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    void ClickValue(CUwdDlg& dialog, int column, int row) {
        velmartest::click(dialog.ValueArea(), dialog.ValueRect(column, row).center());
    }
    // Goes forward only; a number at or below the current page does nothing. `number` counts from
    // 1 and may be 64 at most, since Next stays on the last page and the loop would not end.
    void GoToPage(CUwdDlg& dialog, int number) {
        while (dialog.CurrentPage() + 1 < number) {
            dialog.NextButton().click();
        }
    }

    velmartest::MessageLog m_main;
    std::unique_ptr<velmar::CVelmarType> m_machine;
};

TEST_F(UserMicroDialog, OkStoresTheBytesUpToTheLastOneSet) {
    CUwdDlg& dialog = Open();
    for (int page = 0; page < 64; ++page) {
        ASSERT_TRUE(dialog.Pages().UsedBytes().empty());
    }
    dialog.OkButton().click();
    EXPECT_TRUE(m_machine->UserMicros().empty());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_NE(std::ranges::count(m_main.numbers, platform::WM_SET_MODIFIED), 0);

    Open();
    dialog.SetCurrentColor(1);
    velmartest::click(dialog.CellGrid(), dialog.CellRect(0, 0).center());
    dialog.OkButton().click();
    EXPECT_EQ(m_machine->UserMicros(), std::vector<std::uint8_t>{1});

    Open();
    ASSERT_GT(dialog.ValueArea().width(), 0) << "the machine has micro function lines";
    GoToPage(dialog, 3);
    dialog.SetCurrentColor(1);
    const int row = 2;
    const int column = 4;
    // Both ends of the range are the same cell, so one byte is set. Its offset is 2 * 7168 + 2 *
    // 112 + 64 + 4 = 14628, and the stored size is one more, 14629.
    ClickValue(dialog, column, row);
    ClickValue(dialog, column, row);
    dialog.OkButton().click();
    EXPECT_EQ(m_machine->UserMicros().size(),
              2 * kUwdDlgItemBytes + row * kUwdDlgRowBytes + 64 + column + 1);
}

// The first click is column 2, row 5, the second column 7, row 1: rows 1 to 5 of column 2 take the
// colour, though the range was given from its higher row.
TEST_F(UserMicroDialog, TwoClicksFillAValueRangeARightClickCancelsIt) {
    CUwdDlg& dialog = Open();
    dialog.SetCurrentColor(1);
    ClickValue(dialog, 2, 5);
    ClickValue(dialog, 7, 1);
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(dialog.Pages().Value(0, row, 2), row >= 1 && row <= 5 ? 1 : 0) << row;
    }
    EXPECT_EQ(dialog.Pages().Value(0, 1, 7), 0) << "the first click's column only";

    ClickValue(dialog, 3, 0);
    velmartest::mouse(dialog.ValueArea(), QEvent::MouseMove, dialog.ValueRect(3, 4).center());
    // The press alone has to drop the range begun at row 0. Were it still open, the click on row 4
    // would fill rows 0 to 4 of column 3; both end rows staying 0 rules that out.
    QMouseEvent right(QEvent::MouseButtonPress, dialog.ValueRect(3, 4).center(),
                      dialog.ValueArea().mapToGlobal(dialog.ValueRect(3, 4).center()),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&dialog.ValueArea(), &right);
    ClickValue(dialog, 3, 4);
    EXPECT_EQ(dialog.Pages().Value(0, 0, 3), 0);
    EXPECT_EQ(dialog.Pages().Value(0, 4, 3), 0) << "that click began a new range";
}

// Visible row 0 is the lowest, so its top is (rows - 1) * cell: 13 * 28 = 364 in mode 0 and 9 * 36
// = 324 in mode 1. The first column starts one cell and 2 pixels in, at 30 and 38.
TEST_F(UserMicroDialog, TheIconSettingSizesTheGrid) {
    const struct {
        int iconMode, rows, cell;
    } cases[] = {{.iconMode = 0, .rows = 14, .cell = 28}, {.iconMode = 1, .rows = 10, .cell = 36}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.iconMode);
        SetMainParameters(MainIconMode, test.iconMode);
        CUwdDlg dialog(*m_machine, nullptr);
        EXPECT_EQ(dialog.VisibleRows(), test.rows);
        EXPECT_EQ(dialog.CellSize(), test.cell);
        EXPECT_EQ(dialog.CellRect(0, 0),
                  QRect(2 + test.cell, (test.rows - 1) * test.cell, test.cell, test.cell));
    }
}

TEST_F(UserMicroDialog, CancelKeepsTheMachinesUserMicros) {
    m_machine->ResizeUwd(std::vector<std::uint8_t>{5, 0, 6});
    CUwdDlg& dialog = Open();
    EXPECT_EQ(dialog.Pages().Colour(0, 0, 2), 6);
    // The page cleared here is the dialog's own copy, so Cancel leaves the machine's three bytes
    // as they were.
    dialog.Pages().ClearPage(0);
    dialog.CancelButton().click();
    EXPECT_EQ(m_machine->UserMicros(), (std::vector<std::uint8_t>{5, 0, 6}));
    EXPECT_EQ(&Open(), &dialog) << "made once";
}

TEST_F(UserMicroDialog, DigitsBuildTheColourTheButtonLeavesMicroColoursOut) {
    CUwdDlg& dialog = Open();
    std::vector<int> current;
    // 125 is a micro-colour, 120 to 183, so it becomes current while the button keeps showing 12.
    for (const int digit : {1, 2, 5}) {
        TypeDigit(dialog, digit);
        current.push_back(dialog.CurrentColor());
    }
    EXPECT_EQ(current, (std::vector<int>{1, 12, 125}));
    EXPECT_EQ(dialog.ShownColor(), 12);
    current.clear();
    // The 3 starts afresh, as 1253 is too large; after 30 another 0 would make 300, above 255, and
    // gives 0.
    for (const int digit : {3, 0, 0}) {
        TypeDigit(dialog, digit);
        current.push_back(dialog.CurrentColor());
    }
    EXPECT_EQ(current, (std::vector<int>{3, 30, 0}));
    m_machine->SetCurrentColor(7);
    EXPECT_EQ(dialog.CurrentColor(), 7);
    m_machine->SetCurrentColor(150);
    EXPECT_EQ(dialog.CurrentColor(), 7);
}

// Page numbers on screen count from 1, page indices in Pages from 0: page 4 is index 3.
TEST_F(UserMicroDialog, PagesAreChosenCopiedAndCleared) {
    CUwdDlg& dialog = Open();
    GoToPage(dialog, 4);
    EXPECT_EQ(dialog.PageLabel().text(), u"- 4 -"_qs);
    dialog.Pages().SetColour(3, 1, 1, 9);

    AnswerPage(3);
    dialog.AssignPageAction().trigger();
    EXPECT_EQ(dialog.Pages().Colour(2, 1, 1), 9);

    AnswerPage(3);
    velmartest::click(dialog.PageLabel(), {2, 2});
    EXPECT_EQ(dialog.CurrentPage(), 2);

    // The action leaves index 2 current, which is why Clear then empties index 2.
    dialog.NextPageAction().trigger();
    EXPECT_EQ(dialog.Pages().Colour(3, 1, 1), 9);
    dialog.ClearAction().trigger();
    EXPECT_EQ(dialog.Pages().Colour(2, 1, 1), 0);

    // Behind the last page there is no index 64 to copy to or show, so both the page and the used
    // size, 63 * 7168 + 1 = 451585, stay.
    GoToPage(dialog, 64);
    dialog.Pages().SetColour(63, 0, 0, 3);
    const std::size_t used = dialog.Pages().UsedBytes().size();
    dialog.NextPageAction().trigger();
    dialog.NextButton().click();
    EXPECT_EQ(dialog.CurrentPage(), 63);
    EXPECT_EQ(dialog.Pages().UsedBytes().size(), used);
}

TEST_F(UserMicroDialog, LoadTakesRawAndTaggedFilesAndNamesAnUnreadableOne) {
    QTemporaryDir folder;
    const QString tagged = folder.filePath(u"TAGGED.uwd"_qs);
    QFile file(tagged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The length is given because the data holds a zero byte, at which a plain C string would end.
    // Behind the tag lie 0 and 4, so column 1 reads 4.
    file.write(QByteArray("ZDU1\x00\x04", 6));
    file.close();
    CUwdDlg& dialog = Open();
    vektest::presenter().scriptFile(tagged);
    dialog.LoadButton().click();
    EXPECT_EQ(dialog.Pages().UsedBytes().size(), 2u);
    EXPECT_EQ(dialog.Pages().Colour(0, 0, 1), 4);

    const QString missing = folder.filePath(u"GONE.UWD"_qs);
    vektest::presenter().scriptFile(missing);
    dialog.LoadButton().click();
    EXPECT_EQ(dialog.Pages().Colour(0, 0, 1), 4);
    ASSERT_EQ(vektest::boxTexts().size(), 1u);
    EXPECT_TRUE(vektest::boxTexts().front().contains(missing));

    // This file does not exist either, so an attempt to read it would add a second box.
    vektest::presenter().scriptFile(folder.filePath(u"OTHER.TXT"_qs));
    dialog.LoadButton().click();
    EXPECT_EQ(vektest::boxTexts().size(), 1u) << "a name without .UWD is ignored";
}

// The id of the first option with a value of the value menu of `typeName`.
std::optional<std::uint32_t> FirstOption(velmar::CVelmarType& machine, const QString& typeName) {
    // The ids carry their meaning, so each is decoded to tell options from other choices. A value
    // of 0 is passed over because it would look the same as an empty cell. None when the type has
    // no menu or no such option.
    QMenu* menu = machine.GetFuncLineMenu(stitchbed::kViewTypeFuncLine.toString(), typeName,
                                          stitchbed::kFuncLineMenuBase);
    if (menu == nullptr) {
        return std::nullopt;
    }
    for (const QAction* action : menu->actions()) {
        const auto choice = stitchbed::DecodeFuncLineChoice(action->data().toUInt());
        if (choice && choice->kind == stitchbed::FuncLineChoice::Kind::Option &&
            choice->value > 0) {
            return action->data().toUInt();
        }
    }
    return std::nullopt;
}

TEST_F(UserMicroDialog, PaintedMicrosAndMenuValuesReachTheImportBlock) {
    CUwdDlg& dialog = Open();
    dialog.SetCurrentColor(1);
    // Cells (0, 0) and (1, 2) span 2 rows and 3 columns, the gap included, hence the first item's
    // width 3 and height 2.
    velmartest::click(dialog.CellGrid(), dialog.CellRect(0, 0).center());
    velmartest::click(dialog.CellGrid(), dialog.CellRect(1, 2).center());
    stitchbed::CanvasInfoTag* funcLine = nullptr;
    ASSERT_TRUE(m_machine->GetCanvasInfo(funcLine, stitchbed::kViewTypeFuncLine.toString()));
    const std::vector<stitchbed::FuncLineItem> micro = velmar::MicroItems(funcLine);
    std::optional<std::uint32_t> option;
    int column = 0;
    for (; column < static_cast<int>(micro.size()) && !option; ++column) {
        option = FirstOption(*m_machine, micro[static_cast<std::size_t>(column)].strTypeName);
    }
    ASSERT_TRUE(option) << "some micro function line has a plain option";
    // The loop steps on once more after finding an option: found at column 0, it ends with column
    // 1.
    --column;
    const auto choice = stitchbed::DecodeFuncLineChoice(*option);
    dialog.OnFuncLineCommand(column, 0, *option);
    // The value goes to the column that the type and the option's group give, which need not be
    // the clicked one.
    const auto target = velmar::MicroValueColumn(
        micro, micro[static_cast<std::size_t>(column)].strTypeName, choice->group);
    ASSERT_TRUE(target);
    EXPECT_EQ(dialog.Pages().Value(0, 0, *target), choice->value);
    dialog.NextButton().click();
    velmartest::click(dialog.CellGrid(), dialog.CellRect(0, 3).center());
    dialog.OkButton().click();

    std::list<stitchbed::BitmapInfoTag> blocks;
    std::unique_ptr<QImage> oldItems;
    std::unique_ptr<QImage> newItems;
    int startRow = 0;
    ASSERT_TRUE(m_machine->ExecuteImportUWD(blocks, oldItems, newItems, startRow));
    const std::vector<velmar::tagUwdSizeInfo> items =
        velmar::FindUserMicroItems(m_machine->UserMicros());
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].width, 3);
    EXPECT_EQ(items[0].height, 2);
    EXPECT_EQ(items[1].width, 4);
    EXPECT_EQ(blocks.front().pBitmap->height(), 6 + 2 + 1);
}

// GoogleTest skips names that begin with DISABLED_ unless told to run them. This one saves a
// picture for each language and compares none.
TEST_F(UserMicroDialog, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    std::vector<std::uint8_t> micros(kUwdDlgItemBytes, 0);
    // One colour a row along the diagonal, and a 2 in value column 3 of the same rows; row 5 sets
    // bytes 565 and 627.
    for (int row = 0; row < 6; ++row) {
        micros[static_cast<std::size_t>(row) * kUwdDlgRowBytes + static_cast<std::size_t>(row)] = 1;
        micros[static_cast<std::size_t>(row) * kUwdDlgRowBytes + 64 + 3] = 2;
    }
    m_machine->ResizeUwd(micros);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        velmar::CVelmarType machine(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(machine.Shaping());
        machine.ResizeUwd(micros);
        QToolBar bar;
        machine.ExecMachineMenu(velmar::command::UserMicro, &m_main, {}, bar);
        auto* dialog = m_main.findChild<CUwdDlg*>();
        ASSERT_NE(dialog, nullptr);
        QCoreApplication::processEvents();
        dialog->grab().save(u"/tmp/dialog-shots/%1-user-micro.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
