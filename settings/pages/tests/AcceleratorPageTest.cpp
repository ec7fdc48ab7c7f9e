/*
 * Drives the accelerator page inside a real settings sheet and checks what its two grids accept,
 * what reaches the key table on OnApply, and how export and import work. The fixture starts the
 * language manager, empties the key table and builds a small machine menu. A test then stores the
 * keys it needs, calls showPage, edits cells through OnItemChanged and reads the table back with
 * keyOf. Keys must be stored before showPage, because the grids are filled when the page is shown.
 */
#include "language/LanguageHelper.h"
#include "settings/pages/AcceleratorGrids.h"
#include "settings/pages/PropertyAccelerator.h"
#include "settings/sheet/PropertySetting.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr std::uint32_t kMove = 40100;
constexpr std::uint32_t kPen = 40101;
constexpr std::uint32_t kRectangle = 40102;
// The order gives the rows of the action grid: Move is row 0, Pen row 1, Rectangle Select row 2.
const std::array<prefsmith::SketchkitsInfoTag, 3> kAcceleratedTools{
    {{u"Move"_qs, kMove}, {u"Pen"_qs, kPen}, {u"Rectangle Select"_qs, kRectangle}}};

// The shipped key table, started for the test and emptied of every key.
class AcceleratorPageTest : public testing::Test {
protected:
    // Clears every key so that a test finds just those it sets itself. The menu mixes in a
    // separator and a submenu entry to show that neither takes a row: Compile is row 0, Simulate
    // row 1, Check row 2.
    AcceleratorPageTest() {
        CLanguageHelper::StartLanguageManager(1);
        CLanguageHelper::DelAcceleratorKey(-1);
        m_menu.addAction(u"Compile"_qs)->setData(42809);
        m_menu.addSeparator();
        QMenu* sub = m_menu.addMenu(u"Tools"_qs);
        sub->menuAction()->setData(-1);
        sub->addAction(u"Simulate"_qs)->setData(42810);
        sub->addAction(u"Check"_qs)->setData(42811);
    }
    ~AcceleratorPageTest() override { CLanguageHelper::StopLanguageManager(); }

    // The page inside a sheet, shown so that it makes its grids.
    prefsmith::CPropertyAccelerator& showPage(QMenu* menu) {
        auto page =
            std::make_unique<prefsmith::CPropertyAccelerator>(kAcceleratedTools.data(), 3, menu, 2);
        // Taken before the move, which leaves `page` empty; the sheet then owns the page and keeps
        // the reference valid.
        prefsmith::CPropertyAccelerator& shown = *page;
        m_sheet.AddPage(std::move(page));
        m_sheet.show();
        return shown;
    }

    // An empty result means that the command has no key of that type. The tests use type 0 for the
    // action grid's keys and type 2 for the machine grid's.
    static QString keyOf(std::uint32_t command, std::uint32_t type) {
        QString text;
        CLanguageHelper::GetAcceleratorKey(command, text, type);
        return text;
    }

    // Declared before m_sheet and so destroyed after it: the page inside the sheet is gone before
    // the menu it was given.
    QMenu m_menu;
    prefsmith::CPropertySetting m_sheet{u"Settings"_qs};
};

TEST_F(AcceleratorPageTest, TheActionGridTakesOneUpperCaseLetterAndRefusesADuplicate) {
    CLanguageHelper::SetAcceleratorKey('M', 3, kMove, 0);
    prefsmith::CPropertyAccelerator& page = showPage(&m_menu);
    prefsmith::CAcceleratorGridCtrl& grid = *page.actionGrid();
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.keyText(0), u"M"_qs);
    const QPushButton& apply = *m_sheet.button(prefsmith::CPropertySetting::ID_APPLY_NOW);

    // Two letters are refused: the cell stays empty and the page stays unmarked. The single letter
    // after it is taken, turned to upper case, and enables the button.
    grid.OnItemChanged(1, u"qq"_qs);
    EXPECT_EQ(grid.keyText(1), QString());
    EXPECT_FALSE(apply.isEnabled()) << "a refused text marks nothing";
    grid.OnItemChanged(1, u"q"_qs);
    EXPECT_EQ(grid.keyText(1), u"Q"_qs);
    EXPECT_TRUE(apply.isEnabled());

    // The lower-case q clashes with the Q of row 1, so the comparison is made on the upper-case
    // form. The holder keeps its key and the second row stays empty. Exactly one box also shows
    // that the refusal of "qq" above was silent.
    grid.OnItemChanged(2, u"q"_qs);
    EXPECT_EQ(grid.keyText(2), QString());
    EXPECT_EQ(grid.keyText(1), u"Q"_qs);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"快捷键已存在"_qs);

    // An empty text is valid here and takes the key away; OnApply then removes the stored M of the
    // Move tool.
    grid.OnItemChanged(0, QString());
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(keyOf(kMove, 0), QString());
    EXPECT_EQ(keyOf(kPen, 0), u"Q"_qs);
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand('Q', 3, 0), kPen);
}

TEST_F(AcceleratorPageTest, TheMachineGridKeepsOnlyF1ToF12AndSavesThemWithCtrl) {
    // Function key n has the code 111 + n, so 112 + 4 is F5. The value 9 goes with the Ctrl keys
    // of this grid, where the action grid's letters use 3.
    CLanguageHelper::SetAcceleratorKey(112 + 4, 9, 42811, 2);
    prefsmith::CPropertyAccelerator& page = showPage(&m_menu);
    prefsmith::CAcceleratorMachineGridCtrl& grid = *page.machineGrid();
    ASSERT_EQ(grid.rowCount(), 3) << "the separator and the submenu give no row";
    EXPECT_EQ(grid.item(1, 0)->text(), u"模拟"_qs);  // "Simulate", translated
    EXPECT_EQ(grid.item(1, 1)->text(), u"Ctrl"_qs);
    EXPECT_EQ(grid.keyText(2), u"F5"_qs);

    // A number past F12, a modifier alone and an empty text each leave the empty row as it was and
    // the page unmarked.
    for (const QString& refused : {u"F13"_qs, u"Ctrl"_qs, u""_qs}) {
        grid.OnItemChanged(0, refused);
        EXPECT_EQ(grid.keyText(0), QString());
    }
    EXPECT_FALSE(m_sheet.button(prefsmith::CPropertySetting::ID_APPLY_NOW)->isEnabled());
    grid.OnItemChanged(0, u"f7"_qs);
    EXPECT_EQ(grid.keyText(0), u"F7"_qs);
    // F5 already belongs to Check in row 2, so Simulate gets nothing and, as the last line of the
    // test shows, has no key after OnApply either.
    grid.OnItemChanged(1, u"F5"_qs);
    EXPECT_EQ(grid.keyText(1), QString());

    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(111 + 7, 9, 2), 42809);
    EXPECT_EQ(CLanguageHelper::GetAcceleratorCommand(111 + 5, 9, 2), 42811);
    EXPECT_EQ(keyOf(42810, 2), QString());
}

// The stored F1 of type 2 must survive OnApply: with no machine grid to read from, the page must
// not take the missing rows for deleted keys.
TEST_F(AcceleratorPageTest, WithoutAMenuOnlyTheActionGridIsMadeAndNoMachineKeyIsTouched) {
    CLanguageHelper::SetAcceleratorKey(112, 9, 42809, 2);
    prefsmith::CPropertyAccelerator& page = showPage(nullptr);
    EXPECT_EQ(page.machineGrid(), nullptr);
    ASSERT_NE(page.actionGrid(), nullptr);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(keyOf(42809, 2), u"F1"_qs);
}

// Both rows show the same caption and differ just in their command, so keys have to be saved by
// command; a lookup by caption would mix up F2 and F3.
TEST_F(AcceleratorPageTest, MenuItemsThatTranslateAlikeKeepTheirOwnKeys) {
    QMenu twins;
    twins.addAction(u"Check"_qs)->setData(42811);
    twins.addAction(u"Check"_qs)->setData(42812);
    prefsmith::CPropertyAccelerator& page = showPage(&twins);
    page.machineGrid()->OnItemChanged(0, u"F2"_qs);
    page.machineGrid()->OnItemChanged(1, u"F3"_qs);
    ASSERT_TRUE(page.OnApply());
    EXPECT_EQ(keyOf(42811, 2), u"F2"_qs);
    EXPECT_EQ(keyOf(42812, 2), u"F3"_qs);
}

TEST_F(AcceleratorPageTest, EveryTitleShowsWholeInEitherLanguage) {
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        SCOPED_TRACE(language.toStdString());
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        // A sheet and page of its own for each language, so that the titles are made while that
        // language is current.
        prefsmith::CPropertySetting sheet{u"Settings"_qs};
        auto made = std::make_unique<prefsmith::CPropertyAccelerator>(kAcceleratedTools.data(), 3,
                                                                      &m_menu, 2);
        prefsmith::CPropertyAccelerator& page = *made;
        sheet.AddPage(std::move(made));
        sheet.show();
        // Lets the pending show and layout events run, so that the column widths measured below
        // are the final ones.
        QApplication::processEvents();
        // The two grids have different classes, so the list must name their common base; it could
        // not be deduced from the pointers.
        for (const prefsmith::AcceleratorGrid* grid :
             std::initializer_list<const prefsmith::AcceleratorGrid*>{page.actionGrid(),
                                                                      page.machineGrid()}) {
            const QHeaderView& header = *grid->horizontalHeader();
            for (int column = 0; column < grid->columnCount(); ++column) {
                EXPECT_GE(grid->columnWidth(column), header.sectionSizeHint(column))
                    << grid->horizontalHeaderItem(column)->text().toStdString();
            }
            // A scroll range of 0 means that the columns together fit the visible width, so wide
            // titles have not pushed one out of view.
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "every column in view";
        }
    }
    // The loop ends with Chinese current.
    CLanguageHelper::SetCurLanguage(u"English"_qs);
}

TEST_F(AcceleratorPageTest, ImportRefillsTheGridsFromTheStoredTable) {
    CLanguageHelper::SetAcceleratorKey('P', 3, kPen, 0);
    prefsmith::CPropertyAccelerator& page = showPage(&m_menu);
    const QString file = vektest::scratchFolder() + u"keys.ACK"_qs;
    // Answers the file dialog in advance; it is scripted again before OnImport.
    vektest::presenter().scriptFile(file);
    page.OnExport();

    // The unsaved Z and the emptied table make sure that the P seen after the import came from the
    // file, by way of the table, and was not merely left in the cell.
    page.actionGrid()->OnItemChanged(1, u"Z"_qs);
    CLanguageHelper::DelAcceleratorKey(-1);
    vektest::presenter().scriptFile(file);
    page.OnImport();
    EXPECT_EQ(page.actionGrid()->keyText(1), u"P"_qs);
    ASSERT_EQ(vektest::presenter().boxes().size(), 2u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text, u"导出成功！"_qs);
    EXPECT_EQ(vektest::presenter().boxes()[1].text, u"导入成功！"_qs);
}

}  // namespace
