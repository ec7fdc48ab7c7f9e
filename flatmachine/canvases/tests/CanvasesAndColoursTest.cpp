/*
 * Checks what the machine type offers around a new pattern: its canvases and work pages, the
 * pattern size, colour items and schemes, colour bars and the toolbar. The tests share a fixture
 * that works on a copy of the machine database and fills the colour table with known rows.
 * Settings are written before the code that reads them runs, and Shaping is called before canvases
 * or work pages are examined.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/canvases/ShapeCanvasSize.h"
#include "flatmachine/cntview/MachineFileHolder.h"
#include "flatmachine/convert/ChangeToCntDlg.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "flatmachine/tests/MessageLog.h"
#include "platform/folders/FolderRules.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QToolBar>
#include <QWidget>

namespace {

using velmar::CVelmarType;
using velmartest::MessageLog;

class CanvasesAndColours : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        m_db.execute(u"DELETE FROM ColorItemAndDef"_qs);
        // Value 1056816 is 0x102030. The NULL and the empty name exercise the fallback name, and
        // the row of machine 3 must not show up in the results.
        m_db.execute(
            u"INSERT INTO ColorItemAndDef (MachineId, ColorID, ColorFore, ColorName, "
            u"ColorType, ColorValue) VALUES (0, 1, 1, 'Front knit', 'knit', 1056816), "
            u"(0, 57, 0, NULL, 'move', 255), (0, 2, 0, '', 'knit', 65280), "
            u"(3, 9, 1, 'Other machine', 'knit', 1)"_qs);
    }
};

TEST_F(CanvasesAndColours, ANewPatternGetsFiveCanvasesAndTwoWorkPages) {
    SetMainParameters(MainSelect, 1);
    // Choice 1 is the 512 x 1024 preset, which explains the sizes expected below.
    SetVelmarParameters(VelmarShapeSelect, 1);
    CVelmarType machine(u"Morvalt"_qs, {});
    ASSERT_TRUE(machine.Shaping());

    struct Expected {
        const char16_t* viewType;
        const char16_t* caption;
        int width;
        bool cycle, colourBar;
        const char16_t* attached;
    };
    // Listed in the order of the machine's canvas list, as both are walked side by side. The
    // function-line canvas stays 106 wide whatever pattern width is chosen.
    const Expected expected[] = {
        {u"VIEW_TYPE_KNIT", u"Knit View", 512, true, true, u"VIEW_TYPE_INTARSIA"},
        {u"VIEW_TYPE_INTARSIA", u"Intarsia View", 512, true, false, u"VIEW_TYPE_KNIT"},
        {u"VIEW_TYPE_FUNC_LINE", u"Function Line View", 106, false, false, u"VIEW_TYPE_INVALID"},
        {u"VIEW_TYPE_JACQUARD", u"JQD View", 512, false, false, u"VIEW_TYPE_INTARSIA"},
        {u"VIEW_TYPE_PAT", u"PAT View", 512, false, false, u"VIEW_TYPE_INVALID"}};
    // Must be an ASSERT: the loop advances the list iterator without checking for its end.
    ASSERT_EQ(machine.GetCanvasList()->size(), std::size(expected));
    auto canvas = machine.GetCanvasList()->begin();
    for (const Expected& e : expected) {
        const stitchbed::CanvasInfoTag& c = **canvas++;
        EXPECT_EQ(c.strViewType, QString::fromUtf16(e.viewType));
        EXPECT_EQ(c.strCaption, QString::fromUtf16(e.caption));
        EXPECT_EQ(c.szCanvas, QSize(e.width, 1024));
        EXPECT_EQ(c.rcData.width(), e.width);
        EXPECT_EQ(c.bCycleView, e.cycle);
        EXPECT_EQ(c.bColorItems, e.colourBar);
        EXPECT_EQ(c.strAttachView, QString::fromUtf16(e.attached));
        // Stops here on a missing bitmap, since the next lines dereference it.
        ASSERT_TRUE(c.pBitmap);
        EXPECT_EQ(c.pBitmap->size(), c.szCanvas);
        EXPECT_EQ(c.pBitmap->format(), QImage::Format_Indexed8);
    }
    QStringList pages;
    for (const stitchbed::tagPageParam& page : machine.GetWorkPageList()) {
        pages << page.strPageName;
    }
    EXPECT_EQ(pages, (QStringList{u"Work Parameters"_qs, u"View CNT"_qs}));
}

// The machine-file page as far as the machine type asks it.
class MachineFilePage : public QWidget, public velmar::MachineFileHolder {
public:
    // Flipped by the test to let the same window go from holding no machine file to holding one.
    bool loaded = false;
    bool HoldsMachineFile() const override { return loaded; }
};

TEST_F(CanvasesAndColours, AWorkPageCountsWhenItsWindowHoldsAMachineFile) {
    SetMainParameters(MainSelect, 1);
    CVelmarType machine(u"Morvalt"_qs, {});
    ASSERT_TRUE(machine.Shaping());
    EXPECT_FALSE(machine.HasWorkPage(u"view cnt"_qs));  // no window yet
    auto page = std::make_unique<MachineFilePage>();
    // Ownership moves into the page list below; this reference keeps the window reachable and
    // stays valid while the list holds it.
    MachineFilePage& window = *page;
    // The last page is "View CNT". The queries spell it in lower case, so the name must match
    // regardless of case.
    machine.GetWorkPageList().back().pPage = std::move(page);
    EXPECT_FALSE(machine.HasWorkPage(u"view cnt"_qs));
    window.loaded = true;
    EXPECT_TRUE(machine.HasWorkPage(u"view cnt"_qs));
    // The other page was given no window, so it does not count either.
    EXPECT_FALSE(machine.HasWorkPage(u"Work Parameters"_qs));
}

TEST_F(CanvasesAndColours, TheSettingsChooseTheSizeOfANewPattern) {
    SetVelmarParameters(VelmarShapeWidth, 300);
    SetVelmarParameters(VelmarShapeHeight, 700);
    // Covers both clamped ends (-3 and 9). The free size 300 x 700 equals no preset, so a mix-up
    // would show.
    const std::pair<int, QSize> choices[] = {
        {-3, {512, 512}},  {0, {512, 512}},   {2, {512, 2048}}, {3, {1024, 1024}},
        {4, {1024, 2048}}, {5, {2048, 2048}}, {6, {300, 700}},  {9, {300, 700}}};
    for (const auto& [choice, size] : choices) {
        SetVelmarParameters(VelmarShapeSelect, choice);
        EXPECT_EQ(velmar::GetShapeCanvasSize(), size) << choice;
    }
}

TEST_F(CanvasesAndColours, ColourItemsComeFromTheDefaultMachineOnce) {
    SetVelmarParameters(VelmarBlackCircle, 0);
    CVelmarType machine(u"Morvalt"_qs, u"MV-72 3SJ"_qs);
    const stitchbed::ColorItemMap& items = *machine.GetColorItemDefMap({});
    // Three of the four fixture rows: the one of machine 3 is left out.
    ASSERT_EQ(items.size(), 3u);
    const stitchbed::ColorItemDefineTag& knit = *items.at(1);
    EXPECT_EQ(knit.strName, u"Front knit"_qs);
    EXPECT_EQ(knit.strType, u"knit"_qs);
    EXPECT_EQ(knit.clrValue, 0xFF102030u);  // 0x102030 made opaque
    // With VelmarBlackCircle at 0 the mark is a grey that depends on ColorFore: 192 for item 1,
    // whose value is 1, and 64 for item 57, whose value is 0.
    EXPECT_EQ(knit.clrMark, qRgb(192, 192, 192));
    EXPECT_EQ(items.at(57)->strName, u"Color 57"_qs);
    EXPECT_EQ(items.at(57)->clrMark, qRgb(64, 64, 64));
    EXPECT_EQ(items.at(2)->strName, u"Color 2"_qs);
    // The stored 255 is 0x0000FF, blue, and becomes opaque. Colour 200 has no item and gives
    // opaque black.
    EXPECT_EQ(machine.GetColor(57), 0xFF0000FFu);
    EXPECT_EQ(machine.GetColor(200), 0xFF000000u);
    EXPECT_EQ(machine.GetMenuTypeId(), 1);  // a jacquard machine

    // With the table emptied, the items can come only from what the first call loaded.
    m_db.execute(u"DELETE FROM ColorItemAndDef"_qs);
    EXPECT_EQ(machine.GetColorItemDefMap({})->size(), 3u);
}

TEST_F(CanvasesAndColours, AColourSchemeReplacesColoursOfItsFolderOnly) {
    SetVelmarParameters(VelmarBlackCircle, 1);
    const QDir schemes(platform::userDataFolder() + u"CfgFiles"_qs);
    ASSERT_TRUE(schemes.mkpath(u"."_qs));
    vektest::writeFile(schemes.filePath(u"Warm.CSF"_qs),
                       "[Scheme]\r\nItem_1=16711680\r\nItem_57=255,1\r\n");
    // The setting points to another folder and has no extension, yet the scheme written to
    // CfgFiles as Warm.CSF must be the one applied.
    SetVelmarStringParameters(VelmarFileCsf, u"../../elsewhere/Warm"_qs);

    CVelmarType machine(u"Morvalt"_qs, {});
    const stitchbed::ColorItemMap& items = *machine.GetColorItemDefMap({});
    EXPECT_EQ(items.at(1)->clrValue, 0xFF102030u);  // no comma: left alone
    // A scheme value has red in its low byte, so 255 is red here, whereas the same number in the
    // database row means blue.
    EXPECT_EQ(items.at(57)->clrValue, qRgb(255, 0, 0));
    EXPECT_EQ(items.at(57)->byFore, 1);
    // With VelmarBlackCircle at 1 the mark of a fore value of 1 is black instead of light grey.
    EXPECT_EQ(items.at(57)->clrMark, qRgb(0, 0, 0));
}

TEST_F(CanvasesAndColours, EveryBarOfTheDefaultMachineEvenWithoutColours) {
    SetMainParameters(MainIconMode, 1);
    m_db.execute(u"DELETE FROM ColorBar"_qs);
    m_db.execute(u"DELETE FROM ViewColorBarItem"_qs);
    // Two bars belong to machine 0, one of them without any colours; the third, of machine 3, has
    // to be ignored.
    m_db.execute(
        u"INSERT INTO ColorBar (MachineId, ViewType) VALUES (0, 'VIEW_TYPE_KNIT'), "
        u"(0, 'VIEW_TYPE_EMPTY'), (3, 'VIEW_TYPE_OTHER')"_qs);
    // Colour 8 is inserted before 2, so sorting by number would show in the order checked below.
    m_db.execute(
        u"INSERT INTO ViewColorBarItem (MachineId, ViewType, BarName, ColorID) VALUES "
        u"(0, 'VIEW_TYPE_KNIT', 'Knit', 8), (0, 'VIEW_TYPE_KNIT', 'Knit', 2), "
        u"(3, 'VIEW_TYPE_KNIT', 'Other', 5)"_qs);

    CVelmarType machine(u"Morvalt"_qs, {});
    const stitchbed::ColorBarList& bars = *machine.GetColorBarList();
    ASSERT_EQ(bars.size(), 2u);
    const stitchbed::ColorBarInfoTag& knit = *bars.front();
    EXPECT_EQ(knit.strName, u"Knit"_qs);
    EXPECT_EQ(knit.nCount, 2);
    EXPECT_EQ(knit.byColors[0], 8);
    EXPECT_EQ(knit.byColors[1], 2);
    EXPECT_EQ(knit.nBitmapId, 5000u);  // no resource of its own: the shared one
    // Icon mode 1 gives 32-pixel icons; the toolbar test below sets 0 and gets 16.
    EXPECT_EQ(knit.nIconSize, 32);
    // The bar without colours is still listed, with a count of 0.
    EXPECT_EQ(bars.back()->nCount, 0);
}

TEST_F(CanvasesAndColours, TheToolBarTellsTheMainWindowBeforeItsCommand) {
    SetMainParameters(MainIconMode, 0);
    CVelmarType machine(u"Morvalt"_qs, {});
    const stitchbed::ToolBarInfoTag& bar = *machine.GetCustomToolBarList()->front();
    EXPECT_EQ(bar.strViewType, u"VIEW_TYPE_ALL"_qs);
    EXPECT_EQ(bar.nBitmapId, 3041u);
    EXPECT_EQ(bar.nIconSize, 16);
    EXPECT_EQ(bar.nCount, 20);
    EXPECT_EQ(bar.strTips[0], u"Knit->Intarsia"_qs);
    EXPECT_EQ(bar.strTips[19], u"Change To CNT File"_qs);
    EXPECT_EQ(machine.GetCustomToolBarList()->size(), 1u);

    MessageLog mainWindow;
    QToolBar toolBar;
    // Commands run from 0 to 19, so 20 is just past the end and must send nothing.
    machine.ExecCustomToolBar(20, 0, {}, &mainWindow, toolBar);
    EXPECT_TRUE(mainWindow.numbers.empty());
    // Its button opens the conversion dialog, cancelled here.
    vektest::whenModal<velmar::CChangeToCntDlg>([](QDialog& dialog) { dialog.reject(); });
    // The dialog handler is set up before this call because a modal dialog holds the call until it
    // closes. Command 19 is the last one, "Change To CNT File".
    machine.ExecCustomToolBar(19, 0, {}, &mainWindow, toolBar);
    EXPECT_EQ(mainWindow.numbers, std::vector<int>{3057});
}

}  // namespace
