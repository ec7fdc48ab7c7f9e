// The machine plug-in contract end to end: a plug-in loaded from its folder by
// a stored library name, its objects made by its factory exports, used only
// through the machine-type interface and freed by the plug-in itself.

#include "tests/support/MachinePlugin.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <utility>

namespace {

using namespace stitchbed;

const QString kPluginFolder = QStringLiteral(VEK_TEST_PLUGIN_FOLDER);

class PluginEndToEnd : public testing::Test {
protected:
    void SetUp() override {
        // Stored as documents of the other system store it.
        ASSERT_TRUE(plugin.load(kPluginFolder, u"ProbeMachine.dll"_qs))
            << plugin.library().errorString().toStdString();
        // The exports are the plug-in's own, not the base library's stubs.
        ASSERT_EQ(platform::ModuleHandle::containing(
                      reinterpret_cast<const void*>(plugin.freeFunction())),
                  plugin.library().module());
    }

    vektest::MachinePlugin plugin;  // declared first: outlives every object it made
};

TEST_F(PluginEndToEnd, AProbeObjectAnswersForItsPluginAndItsFirstMachine) {
    const MachineTypePtr machine = plugin.create(u"probe works"_qs);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetFactoryId(), 7);
    EXPECT_EQ(machine->GetMachineId(), 1);
    EXPECT_EQ(machine->GetMachineName(), u"Probe One"_qs);
    EXPECT_EQ(machine->GetFactoryName(), u"Probe Works"_qs);
    EXPECT_EQ(machine->GetMachineType(), 9);
    EXPECT_FALSE(machine->OriginIsTop());
    EXPECT_EQ(machine->GetMachineHinstance(), plugin.library().module());
    EXPECT_EQ(machine->GetDllPath(), QFileInfo(plugin.library().path()).absolutePath() + u'/');

    // What the plug-in does not override still answers as the base does.
    EXPECT_EQ(machine->GetFileNameLength(), 8);
    EXPECT_TRUE(machine->ImportAction(u"pattern.bmp"_qs));
    EXPECT_TRUE(machine->CompileCanvas(u"pattern.bmp"_qs));
    QString info;
    EXPECT_EQ(machine->GetMachineInfo(7, u"Probe One"_qs, {}, nullptr, info), nullptr);
    EXPECT_EQ(info, u"test machine info"_qs);
}

TEST_F(PluginEndToEnd, ADocumentObjectBindsTheNamedMachineOrFallsBackToTheFirst) {
    const MachineTypePtr second = plugin.create(u"Probe Works"_qs, u"Probe Two"_qs);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetMachineId(), 2);
    EXPECT_EQ(second->GetMachineName(), u"Probe Two"_qs);

    const MachineTypePtr unknown = plugin.create(u"Probe Works"_qs, u"No Such Machine"_qs);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->GetMachineId(), 1);
}

TEST_F(PluginEndToEnd, AnUnknownFactoryYieldsAnObjectOnlyFitForProbing) {
    const MachineTypePtr machine = plugin.create(u"Nobody"_qs);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->GetFactoryId(), -1);
    EXPECT_EQ(machine->GetMachineId(), -1);
    EXPECT_TRUE(machine->GetCanvasList()->empty());
    EXPECT_TRUE(machine->GetWorkPageList().empty());
}

TEST_F(PluginEndToEnd, TheMachineListsComeFromThePluginAndAreFreedByIt) {
    MachineTypePtr machine = plugin.create(u"Probe Works"_qs, u"Probe One"_qs);
    ASSERT_NE(machine, nullptr);

    const CanvasList& canvases = *machine->GetCanvasList();
    ASSERT_EQ(canvases.size(), 2u);
    const CanvasInfoTag& knit = *canvases.front();
    EXPECT_EQ(knit.strViewType, u"VIEW_TYPE_KNIT"_qs);
    EXPECT_EQ(knit.szCanvas, QSize(40, 30));
    ASSERT_NE(knit.pBitmap, nullptr);
    EXPECT_EQ(knit.pBitmap->format(), QImage::Format_Indexed8);
    EXPECT_EQ(knit.pBitmap->colorCount(), 256);
    EXPECT_EQ(knit.pBitmap->size(), knit.szCanvas);
    EXPECT_EQ(knit.pBitmap->pixelIndex(39, 29), 1);
    ASSERT_NE(canvases.back()->pBitmap, nullptr);
    EXPECT_EQ(canvases.back()->strViewType, u"VIEW_TYPE_FUNC_LINE"_qs);

    ASSERT_EQ(machine->GetCustomToolBarList()->size(), 1u);
    EXPECT_EQ(machine->GetCustomToolBarList()->front()->strTips[1], u"Second"_qs);
    ASSERT_EQ(machine->GetColorBarList()->size(), 1u);
    EXPECT_EQ(machine->GetColorBarList()->front()->byColors[1], 9);

    const ColorItemMap& items = *machine->GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.at(9)->clrValue, qRgb(10, 20, 30));

    ASSERT_EQ(machine->GetWorkPageList().size(), 1u);
    EXPECT_NE(machine->GetWorkPageList().front().pPage, nullptr);
    EXPECT_TRUE(machine->HasWorkPage(u"probe page"_qs));
    EXPECT_FALSE(machine->HasWorkPage(u"View CNT"_qs));

    machine.reset();  // through the plug-in's FreeStitchbed; leak checking sees the rest
    plugin.freeFunction()(nullptr);
}

}  // namespace
