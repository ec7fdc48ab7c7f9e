// The "View CNT" page with its system-page and row-action editors, driven
// as the user and the host drive them, and the machine type's side of it.
#include "cntformat/CntFile.h"
#include "compiler/exports/CompileImpl.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/cntview/ActWnd.h"
#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/cntview/SysWnd.h"
#include "flatmachine/controls/ColorStatic.h"
#include "flatmachine/controls/OwnerDrawBtn.h"
#include "flatmachine/controls/RulerStatic.h"
#include "flatmachine/controls/ValueStatic.h"
#include "flatmachine/simulation/SimulateKnitDlg.h"
#include "flatmachine/tests/CntPages.h"
#include "flatmachine/tests/ControlEvents.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MachineSystems.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ReplayPages.h"
#include "machinebase/MainWindowSends.h"
#include "platform/support/FileSetReplacement.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/pages/PropertyMachineType.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/StoppedSteps.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

namespace {

using cntfile::tagPellokCntPage;
using cntfile::tagPellokSysPage;
using velmar::CActionView;
using velmar::CActWnd;
using velmar::CSysWnd;
using velmar::tagCntRowLocate;
using velmartest::MessageLog;

// A file of the running test's own folder.
QString Scratch(const QString& name) {
    static const testing::TestInfo* test = nullptr;
    static QString folder;
    if (const testing::TestInfo* current = testing::UnitTest::GetInstance()->current_test_info();
        current != test) {
        test = current;
        folder = vektest::scratchFolder();
    }
    return QDir(folder).filePath(name);
}

// Row r (from 0) knits knit row r + 1 on system 1 and uses PAT line r + 1
// on the front of system 2.
QString WriteRows(const QString& name, int count) {
    std::vector<tagPellokCntPage> pages(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r) {
        tagPellokCntPage& page = pages[static_cast<std::size_t>(r)];
        page.knitRow[0] = static_cast<std::uint16_t>(r + 1);
        page.systems[1].front.patLine = static_cast<std::uint16_t>(r + 1);
        page.carrierWord[1] = 0x0180;
        page.speed = 40;
    }
    const QString path = Scratch(name);
    velmartest::WriteCntPages(path, pages);
    return path;
}

QStringList ShownTexts(const CActionView& page, int editors) {
    QStringList texts;
    for (int j = 0; j < editors; ++j) {
        texts << page.SystemLabel(j).text();
    }
    return texts << page.GapLabel(0, 1).text();
}

class CntViewPage : public StartedStore {
protected:
    CntViewPage() { m_page.SetOwnerView(&m_owner); }

    MessageLog m_owner;
    CActionView m_page;
};

TEST_F(CntViewPage, EvenRowsShowTheSystemsFromTheRightOddRowsFromTheLeft) {
    velmartest::SetMachineSystems(3);
    m_page.LoadCntFile(WriteRows(u"three.CNT"_qs, 4), false, false);
    ASSERT_TRUE(m_page.HoldsMachineFile());
    EXPECT_EQ(ShownTexts(m_page, 3),
              (QStringList{u"System Three"_qs, u"System Two"_qs, u"System One"_qs, u">>>"_qs}));
    // System 2 uses PAT line 1 on row index 0: the middle editor shows it.
    EXPECT_EQ(m_page.SysWnd(1).PatLineEdit(true).text(), u"1"_qs);
    m_page.OnNextRow();
    EXPECT_EQ(ShownTexts(m_page, 3),
              (QStringList{u"System One"_qs, u"System Two"_qs, u"System Three"_qs, u"<<<"_qs}));
    EXPECT_EQ(m_page.RowButton().text(), u"2Row"_qs);
    EXPECT_EQ(m_page.ScrollBar().value(), 3);
}

TEST_F(CntViewPage, OneAndTwoSystemMachinesShowTwoEditors) {
    for (const int systems : {1, 2}) {
        SCOPED_TRACE(systems);
        velmartest::SetMachineSystems(systems);
        m_page.OnShowPage(true);
        for (int j = 0; j < CActionView::kEditors; ++j) {
            EXPECT_EQ(m_page.SysWnd(j).isHidden(), j >= 2) << j;
        }
        EXPECT_FALSE(m_page.GapLabel(0, 0).isHidden());
        EXPECT_TRUE(m_page.GapLabel(1, 0).isHidden());
    }
}

TEST_F(CntViewPage, AFileOfAHeaderAloneLeavesThePageUnloaded) {
    velmartest::SetMachineSystems(2);
    m_page.LoadCntFile(WriteRows(u"empty.CNT"_qs, 0), false, false);
    EXPECT_FALSE(m_page.HoldsMachineFile());
    m_page.OnLastRow();
    EXPECT_EQ(m_page.RowIndex(), 0u);
    EXPECT_EQ(platform::sendWindowMessage(&m_page, CActionView::WM_GO_TO_ROW, 1, 0, nullptr), -1);
}

TEST_F(CntViewPage, GoToRowAndLocateRefuseRowsThatDoNotExist) {
    velmartest::SetMachineSystems(2);
    m_page.LoadCntFile(WriteRows(u"go.CNT"_qs, 5), false, false);
    for (const std::uintptr_t number : {std::uintptr_t{0}, std::uintptr_t{6}, ~std::uintptr_t{0}}) {
        EXPECT_EQ(
            platform::sendWindowMessage(&m_page, CActionView::WM_GO_TO_ROW, number, 0, nullptr),
            -1);
    }
    EXPECT_EQ(platform::sendWindowMessage(&m_page, CActionView::WM_GO_TO_ROW, 5, 0, nullptr), 0);
    EXPECT_EQ(m_page.RowIndex(), 4u);

    const tagCntRowLocate knit{.kind = tagCntRowLocate::KnitRow, .value = 3, .markKnit = 1};
    m_owner.numbers.clear();
    EXPECT_EQ(platform::sendWindowMessage(&m_page, CActionView::WM_LOCATE_ROW,
                                          reinterpret_cast<std::uintptr_t>(&knit), 0, nullptr),
              0);
    EXPECT_EQ(m_page.RowIndex(), 2u);
    EXPECT_EQ(m_owner.numbers,
              (std::vector<int>{CActionView::WM_SHOW_ROWS, CActionView::WM_ACTIVATE_WORK_PAGE}));
    const tagCntRowLocate missing{.kind = tagCntRowLocate::PatLine, .value = 9};
    EXPECT_EQ(platform::sendWindowMessage(&m_page, CActionView::WM_LOCATE_ROW,
                                          reinterpret_cast<std::uintptr_t>(&missing), 0, nullptr),
              -1);
    EXPECT_EQ(m_page.RowIndex(), 2u);
}

TEST_F(CntViewPage, TheScrollBarMovesTenRowsALineAndAHundredAPage) {
    velmartest::SetMachineSystems(2);
    m_page.LoadCntFile(WriteRows(u"long.CNT"_qs, 250), false, false);
    QScrollBar& bar = m_page.ScrollBar();
    EXPECT_EQ(bar.value(), 250);
    bar.triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(m_page.RowIndex(), 10u);
    bar.triggerAction(QAbstractSlider::SliderPageStepSub);
    EXPECT_EQ(m_page.RowIndex(), 110u);
    bar.setValue(0);
    EXPECT_EQ(m_page.RowIndex(), 249u);
    // Page Up is the next row, Page Down the previous one, with Alt too.
    for (const auto& [key, modifiers, row] : {std::tuple{Qt::Key_PageDown, Qt::AltModifier, 248u},
                                              std::tuple{Qt::Key_PageUp, Qt::NoModifier, 249u},
                                              std::tuple{Qt::Key_PageUp, Qt::NoModifier, 249u}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&m_page, &press);
        EXPECT_EQ(m_page.RowIndex(), row);
    }
}

TEST_F(CntViewPage, AnEditIsStoredAndSavedAndTheSavedFileReadsBack) {
    velmartest::SetMachineSystems(2);
    const QString path = WriteRows(u"edit.CNT"_qs, 2);
    m_page.LoadCntFile(path, false, false);
    EXPECT_FALSE(m_page.SaveEnabled());
    // Editor 0 of row index 0 shows system 2: its front select bit 3.
    velmartest::click(m_page.SysWnd(0).SelectButton(true, 0, 3), {3, 3});
    EXPECT_TRUE(m_page.SaveEnabled());
    EXPECT_EQ(m_page.Rows().Row(0).systems[1].front.selectWord0, 1u << 3);
    // The speed of 40 is stored as the bar shows it.
    EXPECT_EQ(m_page.Rows().Row(0).speed, 32);

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    m_page.OnSaveCnt();
    EXPECT_FALSE(m_page.SaveEnabled());
    CActionView reopened;
    reopened.LoadCntFile(path, false, false);
    EXPECT_EQ(reopened.Rows().Row(0).systems[1].front.selectWord0, 1u << 3);
    EXPECT_EQ(reopened.Rows().Row(1).speed, 40);  // a row never shown stays
}

// A compile killed while it put its machine file in place of the earlier
// one left both: the page shows one of them, the one that then stays, and
// nothing of the interrupted compile is left.
TEST_F(CntViewPage, TheMachineFileOfAnInterruptedCompileIsPutRightBeforeItShows) {
    velmartest::SetMachineSystems(2);
    const QString path = Scratch(u"x.CNT"_qs);
    // The steps a whole replacement takes when `stop` is 0.
    const auto interrupt = [&path](int stop) {
        WriteRows(u"x.CNT"_qs, 3);
        const QString written = platform::FileSetReplacement::newWorkingCopyName(path);
        EXPECT_TRUE(QFile::rename(WriteRows(u"new.CNT"_qs, 5), written));
        vektest::StoppedSteps steps(stop);
        platform::FileSetReplacement(path.chopped(3), steps).replace({{path, written}});
        return steps.stepsTaken();
    };
    const int steps = interrupt(0);
    bool sawEarlier = false;
    for (int stop = 1; stop <= steps; ++stop) {
        SCOPED_TRACE(stop);
        interrupt(stop);
        CActionView page;
        page.LoadCntFile(path, false, false);
        ASSERT_TRUE(page.HoldsMachineFile());
        sawEarlier = sawEarlier || page.Rows().size() == 3;
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"x.CNT"_qs});
        CActionView again;
        again.LoadCntFile(path, false, false);
        EXPECT_EQ(again.Rows().size(), page.Rows().size())
            << "the file shown is the one that stays";
    }
    EXPECT_TRUE(sawEarlier);
}

TEST_F(CntViewPage, AStitchBarEditSurvivesTheSystemPagesStoredWithIt) {
    velmartest::SetMachineSystems(2);
    m_page.LoadCntFile(WriteRows(u"stitch.CNT"_qs, 2), false, false);
    m_page.ActWnd().Bar(1).SetValue(12);  // "Stitch1"
    m_page.StoreRow();
    EXPECT_EQ(m_page.Rows().Row(0).stitch[0], 12);
}

TEST_F(CntViewPage, AFailedSaveNamesTheFileAndKeepsSaveEnabled) {
    velmartest::SetMachineSystems(2);
    const QString path = WriteRows(u"fail.CNT"_qs, 2);
    m_page.LoadCntFile(path, false, false);
    velmartest::click(m_page.SysWnd(0).CarrierButton(2), {3, 3});
    ASSERT_TRUE(QFile::remove(path));
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    m_page.OnSaveCnt();
    EXPECT_TRUE(m_page.SaveEnabled());
    ASSERT_EQ(vektest::presenter().boxes().size(), 2u);
    EXPECT_TRUE(vektest::presenter().boxes()[1].text.contains(QDir::toNativeSeparators(path)));
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(CntViewPage, LoadCntAsksForAFileAndMarksTheRowsOfItsFirstRow) {
    velmartest::SetMachineSystems(2);
    const QString path = WriteRows(u"load.CNT"_qs, 2);
    std::vector<std::vector<int>> marked;
    m_owner.inspect = [&marked](const platform::WindowMessage& message) {
        if (message.number() == CActionView::WM_SHOW_ROWS) {
            marked.push_back(*reinterpret_cast<const std::vector<int>*>(message.wParam()));
        }
    };
    vektest::presenter().scriptFile(path);
    m_page.OnLoadCnt();
    ASSERT_EQ(vektest::presenter().fileRequests().size(), 1u);
    EXPECT_EQ(vektest::presenter().fileRequests()[0].filter, u"Knit CNT Files (*.CNT)"_qs);
    EXPECT_EQ(m_page.Path(), path);
    EXPECT_EQ(m_owner.numbers,
              (std::vector<int>{CActionView::WM_SHOW_ROWS, CActionView::WM_SHOW_ROWS,
                                platform::WM_SET_MODIFIED, CActionView::WM_SHOW_PAT_CANVAS,
                                CActionView::WM_SHOW_ROWS}));
    // Row 1: PAT line 1 on system 2, knit row 1 on system 1.
    EXPECT_EQ(marked, (std::vector<std::vector<int>>{{0}, {0}, {0}}));
}

TEST_F(CntViewPage, ACompileReloadsTheCntFileOfTheBitmap) {
    velmartest::SetMachineSystems(2);
    const QString cnt = WriteRows(u"compiled.CNT"_qs, 3);
    stitchbed::SendPatternCompiled(&m_page, Scratch(u"compiled.bmp"_qs), 1);
    EXPECT_EQ(m_page.Path(), cnt);
    EXPECT_EQ(m_page.Rows().size(), 3u);
    EXPECT_EQ(m_owner.numbers, (std::vector<int>{platform::WM_SET_MODIFIED}));
}

TEST_F(CntViewPage, AReloadAsksToSaveAnEditFirst) {
    velmartest::SetMachineSystems(2);
    const QString edited = WriteRows(u"edited.CNT"_qs, 2);
    const QString compiled = WriteRows(u"compiled.CNT"_qs, 3);
    const QByteArray unedited = vektest::readFile(edited);
    const auto edit = [this, &edited] {
        m_page.LoadCntFile(edited, false, false);
        // Editor 0 of row index 0 shows system 2: its front select bit 3.
        velmartest::click(m_page.SysWnd(0).SelectButton(true, 0, 3), {3, 3});
    };
    const auto reloadAfterACompile = [this] {
        stitchbed::SendPatternCompiled(&m_page, Scratch(u"compiled.bmp"_qs), 1);
    };
    const std::vector<platform::MessageBox>& boxes = vektest::presenter().boxes();

    edit();
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    reloadAfterACompile();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, u"Save Changes to edited.CNT?"_qs);
    EXPECT_EQ(boxes[0].buttons, platform::BoxButtons::YesNo);
    EXPECT_EQ(m_page.Path(), compiled);
    EXPECT_EQ(vektest::readFile(edited), unedited);

    edit();
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    reloadAfterACompile();
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(m_page.Path(), compiled);
    CActionView reopened;
    reopened.LoadCntFile(edited, false, false);
    EXPECT_EQ(reopened.Rows().Row(0).systems[1].front.selectWord0, 1u << 3);

    // Loaded rows that nobody edited, and a file that cannot be read: no question.
    vektest::presenter().clear();
    reloadAfterACompile();
    edit();
    m_page.LoadCntFile(Scratch(u"missing.CNT"_qs), false, false);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(m_page.Path(), edited);
}

class SysPageEditor : public StartedStore {
protected:
    SysPageEditor() : m_editor(new CSysWnd(&m_parent)) {}

    MessageLog m_parent;
    CSysWnd* m_editor;
};

TEST_F(SysPageEditor, APatLineShowsItsModeAndReadsBackThroughTheButtons) {
    tagPellokSysPage page;
    page.frontPatLine = 0x4005;
    m_editor->SetSysPage(page, true);
    EXPECT_TRUE(m_editor->ModeButton(true, 1).IsSelected());
    EXPECT_FALSE(m_editor->ModeButton(true, 0).IsSelected());
    EXPECT_EQ(m_editor->PatLineEdit(true).text(), u"5"_qs);
    velmartest::click(m_editor->ModeButton(true, 0), {3, 3});
    EXPECT_FALSE(m_editor->ModeButton(true, 1).IsSelected());
    tagPellokSysPage read;
    m_editor->GetSysPage(read);
    EXPECT_EQ(read.frontPatLine, 5);
    EXPECT_EQ(read.carrierWord, 0x0080);  // no carrier button selected
    EXPECT_EQ(velmartest::changesTold(m_parent), 1);
}

TEST_F(SysPageEditor, UndoAfterClearShowsThePageBeforeIt) {
    EXPECT_EQ(m_editor->CreateContextMenu(), nullptr);  // nothing shown yet
    tagPellokSysPage page;
    page.carrierWord = 0x0380;
    page.backSelectWord0 = 0x0011;
    page.backActionCode = 8;
    m_editor->SetSysPage(page, true);
    const auto action = [this](int index) {
        std::unique_ptr<QMenu> menu = m_editor->CreateContextMenu();
        QList<QAction*> items;
        for (QAction* item : menu->actions()) {
            if (!item->isSeparator()) {
                items << item;
            }
        }
        return std::pair{std::move(menu), items.at(index)};
    };
    enum { Undo, Copy, Cut, Paste, Clear, Swap, Fixed };
    EXPECT_FALSE(action(Undo).second->isEnabled());
    action(Clear).second->trigger();
    tagPellokSysPage read;
    m_editor->GetSysPage(read);
    EXPECT_EQ(read, tagPellokSysPage{.carrierWord = 0x0080});
    auto [menu, undo] = action(Undo);
    ASSERT_TRUE(undo->isEnabled());
    undo->trigger();
    m_editor->GetSysPage(read);
    EXPECT_EQ(read, page);
    EXPECT_FALSE(action(Undo).second->isEnabled());
    // Swap and Fixed ask the machine-file page, which this parent is not.
    velmartest::SetMachineSystems(3);
    EXPECT_FALSE(action(Swap).second->isEnabled());
    EXPECT_FALSE(action(Fixed).second->isEnabled());
}

TEST_F(SysPageEditor, SwapAndFixedNeedTwoSystemsOnThePage) {
    CActionView page;
    velmartest::SetMachineSystems(1);
    page.OnShowPage(true);
    page.SysWnd(0).SetSysPage({}, true);
    std::unique_ptr<QMenu> menu = page.SysWnd(0).CreateContextMenu();
    EXPECT_FALSE(menu->actions().at(menu->actions().size() - 1)->isEnabled());
    velmartest::SetMachineSystems(2);
    menu = page.SysWnd(0).CreateContextMenu();
    EXPECT_TRUE(menu->actions().at(menu->actions().size() - 1)->isEnabled());
}

TEST_F(SysPageEditor, PasteTakesOnlyAWholeSystemPage) {
    tagPellokSysPage page;
    page.frontActionCode = 13;
    page.frontSelectWord1 = 0x8001;
    m_editor->SetSysPage(page, true);
    std::unique_ptr<QMenu> menu = m_editor->CreateContextMenu();
    menu->actions().at(2)->trigger();  // Copy
    m_editor->SetSysPage({}, true);
    menu = m_editor->CreateContextMenu();
    menu->actions().at(4)->trigger();  // Paste
    tagPellokSysPage read;
    m_editor->GetSysPage(read);
    EXPECT_EQ(read.frontSelectWord1, 0x8001);
    EXPECT_EQ(read.frontActionCode, 13);

    auto* wrong = new QMimeData;
    wrong->setData(velmar::SysPageMimeType(), QByteArray(21, '\1'));
    QGuiApplication::clipboard()->setMimeData(wrong);
    m_editor->SetSysPage({}, true);
    menu = m_editor->CreateContextMenu();
    menu->actions().at(4)->trigger();
    m_editor->GetSysPage(read);
    EXPECT_EQ(read, tagPellokSysPage{.carrierWord = 0x0080});
}

class RowActionEditor : public StartedStore {
protected:
    RowActionEditor() : m_editor(new CActWnd(&m_parent)) {}

    // The row as the editor stores it after showing `row`.
    tagPellokCntPage Stored(const tagPellokCntPage& row) {
        m_editor->ShowRowFields(row);
        tagPellokCntPage stored = row;
        m_editor->StoreRowFields(stored);
        return stored;
    }

    MessageLog m_parent;
    CActWnd* m_editor;
};

TEST_F(RowActionEditor, BarsLimitWhatTheyShowAndStoreItSo) {
    tagPellokCntPage row;
    row.speed = 40;
    row.subRoll = 0;
    row.rollSwitch = 200;
    row.intarsia = 0x81;
    row.funcLine8Item4 = 77;  // no field of the editor
    const tagPellokCntPage stored = Stored(row);
    EXPECT_EQ(m_editor->Bar(3).GetValue(), 32);
    EXPECT_EQ(stored.speed, 32);
    EXPECT_EQ(stored.subRoll, 128);
    EXPECT_EQ(stored.rollSwitch, 160);
    EXPECT_EQ(stored.intarsia, 0x81);
    EXPECT_EQ(stored.funcLine8Item4, 77);
    row.intarsia = 0x80;
    EXPECT_EQ(Stored(row).intarsia, 0x80);
    row.intarsia = 0;
    EXPECT_EQ(Stored(row).intarsia, 0x80);
}

TEST_F(RowActionEditor, RackingZeroShowsTheCentreAndIsStoredAsRight) {
    const tagPellokCntPage stored = Stored({});
    EXPECT_EQ(stored.rockingBoard, 0x80);
    EXPECT_EQ(stored.racking, 0);
}

TEST_F(RowActionEditor, EachBoxIsOneBitOfItsByte) {
    tagPellokCntPage row;
    row.clampExpand = 0x21;
    row.scissor = 0xF5;
    m_editor->ShowRowFields(row);
    EXPECT_TRUE(m_editor->BitBox(0, 0).isChecked());  // clamp 1
    EXPECT_TRUE(m_editor->BitBox(0, 5).isChecked());  // expand 3
    EXPECT_EQ(m_editor->GetClampBits(), 0x21);
    EXPECT_EQ(Stored(row).scissor, 0x05);  // four boxes, four bits
    m_editor->BitBox(3, 2).click();
    EXPECT_EQ(m_editor->GetSinkBits(), 0x04);
    EXPECT_EQ(velmartest::changesTold(m_parent), 1);
}

TEST_F(RowActionEditor, ThreeSystemMachinesShowTheSystem3StitchUpTo32) {
    m_editor->SetRotatorMode(false);
    EXPECT_EQ(m_editor->BarLabel(velmar::kRotatorBar).text(), u"System 3 Stitch"_qs);
    tagPellokCntPage row;
    row.stitch[2] = 20;
    EXPECT_EQ(Stored(row).stitch[2], 20);
    m_editor->SetRotatorMode(true);
    EXPECT_EQ(m_editor->BarLabel(velmar::kRotatorBar).text(), u"Rotator"_qs);
    EXPECT_EQ(Stored(row).stitch[2], 4);
}

class CntViewPageMachineFilePage : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(16, 20);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
        for (stitchbed::tagPageParam& page : m_machine->GetWorkPageList()) {
            if (page.strPageName == u"View CNT"_qs) {
                page.pPage.reset(qobject_cast<QWidget*>(page.pPageClass->newInstance()));
                m_page = dynamic_cast<CActionView*>(page.pPage.get());
            }
        }
        ASSERT_NE(m_page, nullptr);
        m_page->SetOwnerMachine(m_machine.get());
        m_page->SetOwnerView(&m_owner);
    }

    MessageLog m_owner;
    std::unique_ptr<velmar::CVelmarType> m_machine;
    CActionView* m_page = nullptr;
};

TEST_F(CntViewPageMachineFilePage, AnImportShowsTheCntFileBesideThePatternAndItsPatLines) {
    velmartest::SetMachineSystems(2);
    WriteRows(u"import.CNT"_qs, 3);
    vektest::writeFile(Scratch(u"import.HCD"_qs), "not a machine file");
    const QString pat = Scratch(u"import.PAT"_qs);
    QByteArray patBytes(4 * 4, '\0');
    patBytes[0] = 8;
    patBytes[2] = 3;
    patBytes[4] = '\x12';
    vektest::writeFile(pat, patBytes);
    ASSERT_TRUE(m_machine->ImportAction(Scratch(u"import.bmp"_qs)));
    EXPECT_EQ(m_page->Path(), Scratch(u"import.CNT"_qs));
    EXPECT_TRUE(m_machine->HasWorkPage(u"View CNT"_qs));

    stitchbed::CanvasInfoTag* canvas = nullptr;
    ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs));
    EXPECT_EQ(canvas->szCanvas, QSize(8, 3));
    EXPECT_EQ(canvas->pBitmap->pixelIndex(0, 2), 1);
    EXPECT_EQ(m_machine->PatFileName(), pat);
}

TEST_F(CntViewPageMachineFilePage, AnImportOfTheEditedFileShowsTheEditOnceSaved) {
    velmartest::SetMachineSystems(2);
    const QString cnt = WriteRows(u"again.CNT"_qs, 3);
    m_page->LoadCntFile(cnt, false, false);
    velmartest::click(m_page->SysWnd(0).CarrierButton(2), {3, 3});
    vektest::presenter().clear();
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Yes);
    ASSERT_TRUE(m_machine->ImportAction(Scratch(u"again.bmp"_qs)));
    EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(m_page->Rows().Row(0).carrierWord[1], 0x0380);
}

TEST_F(CntViewPageMachineFilePage, AnHcdFileAloneIsShownButNeverSaved) {
    velmartest::SetMachineSystems(2);
    WriteRows(u"packed.CNT"_qs, 3);
    QByteArray pat(4 * 4, '\0');
    pat[0] = 8;
    pat[2] = 3;
    vektest::writeFile(Scratch(u"packed.PAT"_qs), pat);
    compile::tagMachineCompileInfo info;
    ASSERT_EQ(compile::CCompileImpl::CF_1(Scratch(u"packed"_qs), info, {}, {},
                                          compile::PellokTypeEnum{1}),
              1);
    ASSERT_TRUE(QFile::remove(Scratch(u"packed.CNT"_qs)));
    ASSERT_TRUE(m_machine->ImportAction(Scratch(u"packed.VEK"_qs)));
    EXPECT_EQ(m_page->Path(), Scratch(u"packed.HCD"_qs));
    ASSERT_EQ(m_page->Rows().size(), 3u);
    velmartest::click(m_page->SysWnd(0).CarrierButton(2), {3, 3});
    EXPECT_EQ(m_page->Rows().Row(0).carrierWord[1], 0x0380);
    EXPECT_FALSE(m_page->SaveEnabled());
}

TEST_F(CntViewPageMachineFilePage, ADoubleClickInAPatternViewFindsItsRow) {
    velmartest::SetMachineSystems(2);
    m_page->LoadCntFile(WriteRows(u"click.CNT"_qs, 6), false, false);
    int knit = -1;
    int pat = -1;
    int index = 0;
    for (const std::unique_ptr<stitchbed::CanvasInfoTag>& canvas : *m_machine->GetCanvasList()) {
        if (canvas->isViewType(u"VIEW_TYPE_KNIT")) {
            knit = index;
        } else if (canvas->isViewType(u"VIEW_TYPE_PAT")) {
            pat = index;
        }
        ++index;
    }
    // Cell row 16 of 20 is pattern row 4 from the bottom.
    m_machine->OnLButtonDblClk(knit, 0, {0, 16});
    EXPECT_EQ(m_page->RowIndex(), 3u);
    m_machine->OnLButtonDblClk(pat, 0, {0, 18});
    EXPECT_EQ(m_page->RowIndex(), 1u);
}

TEST_F(CntViewPageMachineFilePage, OnlyAnIndexedBitmapFileIsImported) {
    QImage colour(4, 4, QImage::Format_RGB888);
    colour.fill(Qt::red);
    ASSERT_TRUE(colour.save(Scratch(u"colour.bmp"_qs), "BMP"));
    EXPECT_EQ(m_machine->ImportBmpFile(Scratch(u"colour.bmp"_qs)), nullptr);
    QImage indexed(4, 4, QImage::Format_Indexed8);
    indexed.setColorTable(QList<QRgb>(256, qRgb(1, 2, 3)));
    indexed.fill(7);
    ASSERT_TRUE(indexed.save(Scratch(u"indexed.bmp"_qs), "BMP"));
    const std::unique_ptr<QImage> read = m_machine->ImportBmpFile(Scratch(u"indexed.bmp"_qs));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pixelIndex(0, 0), 7);
    EXPECT_EQ(read->color(7), m_machine->GetCanvasPalette(u"VIEW_TYPE_INVALID"_qs)->Entries[7]);
}

TEST_F(CntViewPageMachineFilePage, SimulateRefusesRowsPastThePatCanvas) {
    velmartest::SetMachineSystems(2);
    stitchbed::CanvasInfoTag* canvas = nullptr;
    ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs));
    ASSERT_TRUE(canvas->pBitmap);
    const int height = canvas->pBitmap->height();
    std::vector<tagPellokCntPage> rows(2);
    rows[1].systems[0].back.patLine = static_cast<std::uint16_t>(height + 1);
    const QString path = Scratch(u"simulate.CNT"_qs);
    velmartest::WriteCntPages(path, rows);
    m_page->LoadCntFile(path, false, false);
    vektest::presenter().clear();
    m_page->OnSimulate();
    EXPECT_EQ(
        vektest::boxTexts(),
        std::vector<QString>{
            u"The PAT canvas has %1 rows, but the file uses PAT lines up to %2."_qs.arg(height).arg(
                height + 1)});
    EXPECT_EQ(m_page->Simulation(), nullptr);
}

// System 1 transfers a loop and system 2 knits both beds at facing needles
// in the same row: "something is wrong" is followed by where and what.
TEST_F(CntViewPageMachineFilePage, SimulateNamesTheFirstConflictOfTheReplay) {
    velmartest::SetMachineSystems(2);
    SetVelmarParameters(VelmarMachineNeedle, 1000);
    stitchbed::CanvasInfoTag* canvas = nullptr;
    ASSERT_TRUE(m_machine->GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs));
    QImage& pat = *canvas->pBitmap;
    pat.setPixel(0, pat.height() - 1, 1);
    pat.setPixel(3, pat.height() - 2, 1);
    velmartest::PageSet set;
    velmartest::PageSet::Work(set.AddPage(), 1, velmartest::kFront, 1, 2);
    set.AddPage();
    tagPellokCntPage& page = set.AddPage();
    velmartest::PageSet::Transfer(page, 1, velmartest::kFront, 2);
    velmartest::PageSet::Work(page, 2, velmartest::kFront, 1, 1);
    velmartest::PageSet::Work(page, 2, velmartest::kBack, 1, 1);
    const QString path = Scratch(u"conflict.CNT"_qs);
    velmartest::WriteCntPages(path, set.pages);
    m_page->LoadCntFile(path, false, false);
    vektest::presenter().clear();
    m_page->OnSimulate();
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"something is wrong\nRow 3, needle 1: transfer conflict"_qs});
    EXPECT_NE(m_page->Simulation(), nullptr);
}

TEST_F(CntViewPageMachineFilePage, SimulateKeepsItsWindowUntilTheNextFileAndFollowsTheRow) {
    velmartest::SetMachineSystems(2);
    std::vector<tagPellokCntPage> rows(6);
    for (tagPellokCntPage& row : rows) {
        row.systems[0].front = {.patLine = 1, .actionCode = 8, .selectWord0 = 2};
        row.carrierWord[0] = 1 << 8 | 0x80;
        row.rockingBoard = 0x80;
        row.intarsia = tagPellokCntPage::IntarsiaNone;
    }
    const QString path = Scratch(u"simulate.CNT"_qs);
    velmartest::WriteCntPages(path, rows);
    m_page->LoadCntFile(path, false, false);
    vektest::presenter().clear();
    m_page->OnSimulate();
    EXPECT_TRUE(vektest::boxTexts().empty());
    velmar::CSimulateKnitDlg* simulation = m_page->Simulation();
    ASSERT_NE(simulation, nullptr);
    EXPECT_TRUE(simulation->isVisible());
    EXPECT_EQ(simulation->Replay().Lines().size(), rows.size());
    m_page->OnSimulate();
    EXPECT_EQ(m_page->Simulation(), simulation);

    m_page->GoToRow(4);
    const velmar::SimulateDisplay& display = simulation->Display();
    EXPECT_EQ(display.Line(display.CurrentLine())->Row, 4);

    m_page->LoadCntFile(path, false, false);
    EXPECT_EQ(m_page->Simulation(), nullptr);
}

}  // namespace
