// The "Work Parameters" page of a flat-machine document, its table editor
// and the editor's grids.
#include "flatmachine/MachineCommandIds.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MachineSystems.h"
#include "flatmachine/tests/ModifiedCountingView.h"
#include "flatmachine/workparams/EditWorkParamDlg.h"
#include "flatmachine/workparams/StitchGridCtrl.h"
#include "flatmachine/workparams/WokFile.h"
#include "flatmachine/workparams/WorkParamDlg.h"
#include "flatmachine/workparams/WorkParamGridCtrl.h"
#include "flatmachine/yarn/YarnStopDlg.h"
#include "platform/archive/Archive.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/ModalWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include "settings/tests/SentKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

namespace {

using compile::tagWorkParamData;
using velmar::CEditWorkParamDlg;
using velmar::CStitchGridCtrl;
using velmar::CVelmarType;
using velmar::CWorkParamDlg;

// Holds one machine, a view that counts modified marks and the page under test. Every test starts
// with the page already attached to both, so the count begins at 0 and each expectation on it
// covers the whole test.
class WorkPage : public velmartest::MachineDatabaseCopy {
protected:
    // The base set-up and the system count come before the machine is built, so both are in place
    // for its constructor and for each grid opened later.
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::SetMachineSystems(2);
        m_machine = std::make_unique<CVelmarType>(u"Morvalt"_qs, QString());
        Attach(m_page, *m_machine);
    }

    void Attach(CWorkParamDlg& page, CVelmarType& machine) {
        page.SetOwnerView(&m_view);
        page.SetOwnerMachine(&machine);
    }

    // Clicks the table button `type`, then acts in the editor it opens.
    void EditTable(int type, const std::function<void(CEditWorkParamDlg&)>& act) {
        // The action has to be registered before the click: the editor is modal, so click()
        // doesn't return until the action has closed it with accept() or reject().
        vektest::whenModal<CEditWorkParamDlg>(act);
        m_page.TableButton(type).click();
    }

    // Members are destroyed in reverse order, so m_page goes before the view and the machine it
    // was given pointers to.
    std::unique_ptr<CVelmarType> m_machine;
    velmartest::ModifiedCountingView m_view;
    CWorkParamDlg m_page;
};

TEST_F(WorkPage, ThePageShowsTheMachinesParametersAndStoresThemInTheDocument) {
    m_machine->WorkParams().value = 25;
    // The line above writes to the record behind the page's back. Setting the owner again makes
    // the page read it, and the field then shows 25.
    m_page.SetOwnerMachine(m_machine.get());
    EXPECT_EQ(m_page.StartNeedleEdit().text(), u"25"_qs);
    EXPECT_EQ(m_view.modified, 0) << "showing is no change";

    // The stitch table has 16 entries a row, so this is entry 49: row 3, position 1. Accepting the
    // editor untouched must carry 222 through the grid and back, and still counts as one edit.
    m_machine->WorkParams().firstTable[3 * 16 + 1] = 222;
    EditTable(0, [](CEditWorkParamDlg& editor) { editor.accept(); });
    platform::ArchiveWriter archive;
    m_page.Serialize(archive, 0x108);
    // 512 stitch values of two bytes take 1024 bytes; everything else takes 258.
    ASSERT_EQ(archive.data().size(), 1282);
    EXPECT_EQ(m_view.modified, 1) << "the edit, not the store";

    // A second machine and page, so the 25 and 222 found below can have come from nowhere but the
    // archive.
    CVelmarType reopened(u"Morvalt"_qs, QString());
    CWorkParamDlg page;
    Attach(page, reopened);
    platform::ArchiveReader reader(archive.data());
    page.Serialize(reader, 0x108);
    EXPECT_EQ(page.StartNeedleEdit().text(), u"25"_qs);
    EXPECT_EQ(reopened.WorkParams().firstTable[3 * 16 + 1], 222);
    EXPECT_EQ(reopened.WorkParams(), m_machine->WorkParams());
}

TEST_F(WorkPage, OlderDocumentsHoldFewerStitchValues) {
    const struct {
        std::uint32_t version;
        // Stitch rows stored by that version, 8 values each; 0 stands for the full table of 512.
        // That makes 192 values for 0x101 and 256 for 0x102 and 0x105.
        int rows;
    } cases[] = {{0x101, 24}, {0x102, 32}, {0x105, 32}, {0x106, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const std::size_t values = c.rows == 0 ? 512 : static_cast<std::size_t>(8 * c.rows);
        // With every byte 1, a two-byte value reads as 0x0101 in either byte order and a single
        // byte as 1. For 0x101 the record is 2 * 192 + 258 = 642 bytes.
        const QByteArray stored(static_cast<qsizetype>(2 * values + 258), '\x01');
        CVelmarType machine(u"Morvalt"_qs, QString());
        // Taken before loading, as the entries an old document lacks must keep what the new
        // machine had.
        const tagWorkParamData before = machine.WorkParams();
        CWorkParamDlg page;
        Attach(page, machine);
        // The marker behind the record shows that exactly the record was consumed: one byte too
        // many or too few and the next four bytes are not "rest".
        platform::ArchiveReader reader(stored + "rest");
        page.Serialize(reader, c.version);
        EXPECT_EQ(reader.readBytes(4), QByteArray("rest"));
        for (std::size_t entry = 0; entry < 512; ++entry) {
            // Old rows fill the first 8 of the 16 positions. For 0x101, entry 16 (row 1, position
            // 0) is reached, while entry 8 (row 0, position 8) and entry 384 (row 24) are not.
            const bool reached =
                c.rows == 0 || (static_cast<int>(entry / 16) < c.rows && entry % 16 < 8);
            ASSERT_EQ(machine.WorkParams().firstTable[entry],
                      reached ? 0x0101 : before.firstTable[entry])
                << entry;
        }
        // The last byte of the record's last table, so the part after the stitch values was read
        // in full for each version.
        EXPECT_EQ(machine.WorkParams().lastTable[127], 1);
    }
}

TEST_F(WorkPage, DefaultSetsEveryTableAndMarksTheDocumentModified) {
    m_machine->WorkParams().value = 9;
    m_page.SetOwnerMachine(m_machine.get());
    // The start needle is outside the defaults and keeps its 9. Several tables change, yet the
    // document is marked once.
    m_page.OnDefault();
    const tagWorkParamData& params = m_machine->WorkParams();
    EXPECT_TRUE(std::ranges::all_of(params.firstTable, [](auto v) { return v == 180; }));
    EXPECT_TRUE(std::ranges::all_of(params.byteTables[3], [](auto v) { return v == 40; }));
    EXPECT_EQ(params.lastTable[5], 6);
    EXPECT_EQ(params.value, 9);
    EXPECT_EQ(m_view.modified, 1);
}

TEST_F(WorkPage, EveryKeystrokeInTheStartNeedleMarksTheDocumentModified) {
    // clear() is a change by program and is not counted; the three typed characters alone give the
    // 3 expected below.
    m_page.StartNeedleEdit().clear();
    typeText(m_page.StartNeedleEdit(), u"123"_qs);
    EXPECT_EQ(m_machine->WorkParams().value, 123);
    EXPECT_EQ(m_view.modified, 3);
}

TEST_F(WorkPage, ARollEditKeepsTheLowBytesAndCancelChangesNothing) {
    EditTable(1, [](CEditWorkParamDlg& editor) {
        ASSERT_NE(editor.ValueGrid(), nullptr);
        EXPECT_EQ(editor.windowTitle(), u"Flat Machine Work Parameters-Rolls Setting"_qs);
        // Table type 1 edits byteTables[0] and type 4 edits byteTables[3]. Row 4, column 1 of the
        // grid is entry 4 of that table.
        editor.ValueGrid()->item(4, 1)->setData(Qt::EditRole, 77);
        editor.accept();
    });
    EXPECT_EQ(m_machine->WorkParams().byteTables[0][4], 77);
    EXPECT_EQ(m_view.modified, 1);

    EditTable(4, [](CEditWorkParamDlg& editor) {
        // Clearing acts on the editor's values. After reject() the machine's table is still
        // filled, and the count stays at the 1 from the edit above.
        editor.ClearButton().click();
        editor.reject();
    });
    EXPECT_NE(m_machine->WorkParams().byteTables[3][0], 0);
    EXPECT_EQ(m_view.modified, 1);
}

TEST_F(WorkPage, YarnPositionsEditTheYarnStopTable) {
    // Button 5 opens a dialog of another class, so EditTable, which waits for a CEditWorkParamDlg,
    // can't be used here.
    vektest::whenModal<velmar::CYarnStopDlg>([](velmar::CYarnStopDlg& dialog) { dialog.reject(); });
    m_page.TableButton(5).click();
    EXPECT_EQ(m_view.modified, 0) << "cancelled";

    vektest::whenModal<velmar::CYarnStopDlg>([](velmar::CYarnStopDlg& dialog) {
        dialog.ClearButton().click();
        dialog.SaveButton().click();
    });
    m_page.TableButton(5).click();
    EXPECT_TRUE(std::ranges::all_of(std::span(m_machine->WorkParams().lastTable).first(128),
                                    [](std::uint8_t stop) { return stop == 0; }));
    EXPECT_EQ(m_view.modified, 1);
}

TEST_F(WorkPage, LoadWorkParameterRunsThePagesLoad) {
    const QString path = vektest::scratchFolder() + u"A.WOK"_qs;
    // A copy: 31 and 99 go into the file and not into the machine, so finding them there later
    // proves that the file was read.
    tagWorkParamData params = m_machine->WorkParams();
    params.value = 31;
    params.byteTables[2][7] = 99;
    const std::vector<std::uint8_t> file = velmar::WokFileBytes(params);
    vektest::writeFile(path, QByteArray(reinterpret_cast<const char*>(file.data()),
                                        static_cast<qsizetype>(file.size())));
    SetMainParameters(MainSelect, 1);
    SetVelmarParameters(VelmarShapeSelect, 0);
    ASSERT_TRUE(m_machine->Shaping());
    // Checked because the cast two lines down relies on the first work page being a CWorkParamDlg.
    ASSERT_EQ(m_machine->GetWorkPageList().front().pPageClass, &CWorkParamDlg::staticMetaObject);
    // The machine's own list has to own the page, since the menu command is run on the machine and
    // is given no page.
    m_machine->GetWorkPageList().front().pPage.reset(new CWorkParamDlg);
    auto* page = static_cast<CWorkParamDlg*>(m_machine->GetWorkPageList().front().pPage.get());
    Attach(*page, *m_machine);

    // The answer to the file dialog is queued before the command that asks for it.
    vektest::presenter().scriptFile(path);
    QWidget window;
    QToolBar toolBar;
    EXPECT_TRUE(
        m_machine->ExecMachineMenu(velmar::command::LoadWorkParameter, &window, {}, toolBar));
    EXPECT_EQ(m_machine->WorkParams().byteTables[2][7], 99);
    EXPECT_EQ(page->StartNeedleEdit().text(), u"31"_qs);
    EXPECT_EQ(m_view.modified, 1) << "a loaded file is a change to keep";
    EXPECT_EQ(vektest::presenter().fileRequests().back().filter, u"Work Files (*.WOK *.SAV)"_qs);
}

// The stitch grid over numbered values.
std::array<std::uint16_t, 512> NumberedStitches() {
    std::array<std::uint16_t, 512> values{};
    // Each value is its own index, so a cell tells which entry it shows: 37 is row 2, position 5.
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = static_cast<std::uint16_t>(i);
    }
    return values;
}

class StitchGrid : public StartedStore {};

TEST_F(StitchGrid, OneSystemShowsSixColumnsOverEntries0415) {
    // Set before the grid is built, as the columns follow it: the number, four for each system and
    // the stitch column, so 6 for one system and 10 for two.
    velmartest::SetMachineSystems(1);
    CStitchGridCtrl grid(NumberedStitches());
    ASSERT_EQ(grid.columnCount(), 6);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), u"Background 1"_qs);
    EXPECT_EQ(grid.horizontalHeaderItem(2)->text(), u"Foreground 1"_qs);
    EXPECT_EQ(grid.horizontalHeaderItem(5)->text(), u"Stitch"_qs);
    EXPECT_EQ(grid.columnWidth(1), 670 / 5);
    for (int row : {0, 7, 31}) {
        // Pairs of grid column and position within the row of 16. Column 4 shows position 5, so
        // row 31 holds 31 * 16 + 5 = 501 there.
        for (const auto& [column, entry] : {std::pair{1, 0}, {2, 4}, {3, 1}, {4, 5}}) {
            EXPECT_EQ(grid.item(row, column)->data(Qt::EditRole).toInt(), 16 * row + entry)
                << row << ", " << column;
        }
        EXPECT_EQ(grid.item(row, 0)->data(Qt::EditRole).toInt(), row + 1);
        EXPECT_FALSE(grid.item(row, 0)->flags().testFlag(Qt::ItemIsEditable));
    }
    std::array<std::uint16_t, 512> values = NumberedStitches();
    grid.item(2, 4)->setData(Qt::EditRole, 600);
    values[2 * 16 + 5] = 600;
    EXPECT_EQ(grid.Values(), values) << "the systems not shown keep their values";
}

TEST_F(StitchGrid, AValueOutOfRangeIsRefusedAndTheStitchCellSetsItsRow) {
    velmartest::SetMachineSystems(2);
    CStitchGridCtrl grid(NumberedStitches());
    ASSERT_EQ(grid.columnCount(), 10);
    // 600 is accepted in the test above; 651 brings up the message and leaves 0 in the cell.
    grid.item(0, 3)->setData(Qt::EditRole, 651);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"data is out of range"_qs});
    EXPECT_EQ(grid.item(0, 3)->data(Qt::EditRole).toInt(), 0);

    // The stitch cell writes to the 8 positions that two systems show. Position 8 of the row,
    // entry 88, keeps its number, and no second message appears.
    grid.item(5, grid.StitchColumn())->setData(Qt::EditRole, 300);
    const std::array<std::uint16_t, 512> values = grid.Values();
    for (std::size_t position = 0; position < 8; ++position) {
        EXPECT_EQ(values[5 * 16 + position], 300) << position;
    }
    EXPECT_EQ(values[5 * 16 + 8], 5 * 16 + 8);
    EXPECT_EQ(vektest::boxTexts().size(), 1u);

    // A refused stitch value must not spread: column 1 still shows 96, and the stitch cell itself
    // goes to 0.
    grid.item(6, grid.StitchColumn())->setData(Qt::EditRole, 700);
    EXPECT_EQ(grid.item(6, 1)->data(Qt::EditRole).toInt(), 6 * 16);
    EXPECT_EQ(grid.item(6, grid.StitchColumn())->data(Qt::EditRole).toInt(), 0);
}

TEST_F(StitchGrid, TheEditorsDefaultAndClearFillItsTable) {
    const struct {
        int type;
        int expected;
    } cases[] = {{0, 180}, {2, 40}};
    for (const auto& c : cases) {
        CEditWorkParamDlg editor;
        editor.SetTableType(c.type);
        // 7 is neither a default nor the cleared value, so entries that were left alone can be
        // told from those that were set. A type 2 table has 32 values, hence the look at entry 32.
        editor.Values().fill(7);
        editor.show();
        editor.DefaultButton().click();
        editor.accept();
        EXPECT_EQ(editor.Values()[0], c.expected) << c.type;
        EXPECT_EQ(editor.Values()[31], c.expected) << c.type;
        EXPECT_EQ(editor.Values()[32], c.type == 0 ? 180 : 7) << "only the table's values";
        EXPECT_EQ(editor.size(), c.type == 0 ? QSize(800, 600) : QSize(460, 400));
    }
    CEditWorkParamDlg editor;
    editor.SetTableType(0);
    editor.Values().fill(7);
    editor.show();
    editor.ClearButton().click();
    editor.accept();
    EXPECT_TRUE(std::ranges::all_of(editor.Values(), [](auto v) { return v == 0; }));
}

}  // namespace
