/*
 * Checks what the base machine type answers on its own, what it keeps and frees for a derived
 * type, and what its shared library exports. The bare CStitchbedType shows the stub answers and
 * the default colours. FilledType puts entries into the lists that the base owns, so that
 * destroying it exercises their clean-up. The last test loads the library that holds the base
 * through its own path and calls the exported functions as a host program would.
 */
#include "machinebase/StitchbedExports.h"
#include "machinebase/StitchbedType.h"
#include "platform/plugin/PluginLibrary.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using namespace stitchbed;

// A machine type that fills every list its base owns, as a plug-in does.
class FilledType : public CStitchbedType {
public:
    using CStitchbedType::m_strCompileName;

    // The two work pages cover both states an entry can have: one owns a widget, the other is left
    // as constructed.
    FilledType() {
        InitCanvasList();
        m_toolBars.push_back(std::make_unique<ToolBarInfoTag>());
        m_colorBars.push_back(std::make_unique<ColorBarInfoTag>());
        GetColorItemDefMap(QString());
        tagPageParam withPage;
        withPage.strPageName = u"With Page"_qs;
        withPage.pPage = std::make_unique<QWidget>();
        // Has to be taken before the move below, which leaves withPage.pPage null.
        page = withPage.pPage.get();
        m_workPages.push_back(std::move(withPage));
        m_workPages.emplace_back();
    }

    // A QPointer turns null when its widget is destroyed, which lets a test see that the base
    // deleted the page.
    QPointer<QWidget> page;

protected:
    // Covers the three kinds of entry the destructor meets: a canvas with a bitmap, one without,
    // and a null pointer.
    void InitCanvasList() override {
        auto painted = std::make_unique<CanvasInfoTag>();
        painted->szCanvas = {16, 8};
        painted->pBitmap = std::make_unique<QImage>(16, 8, QImage::Format_Indexed8);
        m_canvases.push_back(std::move(painted));
        m_canvases.push_back(std::make_unique<CanvasInfoTag>());
        m_canvases.push_back(nullptr);
    }
};

TEST(StitchbedType, ABareBaseAnswersWithItsStubs) {
    CStitchbedType machine;
    EXPECT_EQ(machine.GetFactoryId(), -1);
    EXPECT_EQ(machine.GetMachineId(), -1);
    EXPECT_EQ(machine.GetMachineType(), 0);
    EXPECT_EQ(machine.GetFileNameLength(), 8);
    EXPECT_TRUE(machine.OriginIsTop());
    EXPECT_TRUE(machine.ImportAction(u"pattern.bmp"_qs));
    EXPECT_FALSE(machine.HasWorkPage(u"View CNT"_qs));
    EXPECT_EQ(machine.GetMachineName(), u"test machine"_qs);
    EXPECT_EQ(machine.GetFactoryName(), u"test Factory"_qs);
    EXPECT_TRUE(machine.GetDllPath().isEmpty());
    EXPECT_TRUE(machine.DoSendMachineFilesToRemovableDisk(nullptr, {}, {}));
    EXPECT_TRUE(machine.DoSendAllFilesToRemovableDisk(nullptr, {}, {}));

    EXPECT_TRUE(machine.GetCanvasList()->empty());
    EXPECT_TRUE(machine.GetCustomToolBarList()->empty());
    EXPECT_TRUE(machine.GetColorBarList()->empty());
    EXPECT_TRUE(machine.GetWorkPageList().empty());

    // Starts with other text so that the check shows the stub wrote to it, although the call
    // itself returns null.
    QString info = u"before"_qs;
    EXPECT_EQ(machine.GetMachineInfo(0, u"any"_qs, {}, nullptr, info), nullptr);
    EXPECT_EQ(info, u"test machine info"_qs);

    // Values other than zero, so that the zeros expected below can only come from the call.
    std::uint32_t menu = 7, toolBar = 8, bitmap = 9;
    machine.GetMachineMenu(menu, toolBar, bitmap);
    EXPECT_EQ(menu, 0u);
    EXPECT_EQ(toolBar, 0u);
    EXPECT_EQ(bitmap, 0u);
}

TEST(StitchbedType, CompileCanvasKeepsTheTextForSendingFiles) {
    // FilledType rather than the base, because its using declaration makes m_strCompileName
    // public.
    FilledType machine;
    EXPECT_TRUE(machine.CompileCanvas(u"/patterns/SWEATER.BMP"_qs));
    EXPECT_EQ(machine.m_strCompileName, u"/patterns/SWEATER.BMP"_qs);
}

TEST(StitchbedType, AnEmptyColourItemMapReceivesTheFiveDefaultsOnce) {
    CStitchbedType machine;
    ColorItemMap* items = machine.GetColorItemDefMap(u"VIEW_TYPE_INVALID"_qs);
    ASSERT_EQ(items->size(), 5u);
    // In QRgb order, alpha first: opaque black, red, green, yellow and blue for the indexes 0 to
    // 4.
    const QRgb expected[] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF};
    for (std::uint8_t index = 0; index < 5; ++index) {
        ASSERT_EQ(items->count(index), 1u);
        EXPECT_EQ(items->at(index)->byIndex, index);
        EXPECT_EQ(items->at(index)->clrValue, expected[index]);
    }

    // The returned pointer leads to the machine's own map, so the erase is still seen by the next
    // call. Four items are not an empty map, so the defaults are not added again, even for another
    // view type.
    items->erase(0);
    EXPECT_EQ(machine.GetColorItemDefMap(u"VIEW_TYPE_KNIT"_qs)->size(), 4u);
}

TEST(StitchbedType, DestructionFreesCanvasesWithAndWithoutBitmapsAndTheCreatedPages) {
    auto machine = std::make_unique<FilledType>();
    ASSERT_EQ(machine->GetCanvasList()->size(), 3u);
    ASSERT_EQ(machine->GetWorkPageList().size(), 2u);
    // A copy, because the machine's own QPointer goes away with the machine.
    const QPointer<QWidget> page = machine->page;
    // Without this check a page that never existed would pass the last expectation.
    ASSERT_FALSE(page.isNull());

    machine.reset();  // leak checking tells whether everything else went too
    EXPECT_TRUE(page.isNull());
}

TEST(StitchbedType, TheBaseLibraryAnswersForItselfAndOffersNoMachineType) {
    CStitchbedType machine;
    const platform::ModuleHandle module = machine.GetMachineHinstance();
    EXPECT_EQ(QFileInfo(module.path()).fileName(), u"libstitchbed.so"_qs);

    platform::PluginLibrary base;
    ASSERT_TRUE(base.load(module.path())) << base.errorString().toStdString();
    const auto create = base.resolve<CreateStitchbedFn>(kCreateStitchbed);
    const auto release = base.resolve<FreeStitchbedFn>(kFreeStitchbed);
    // Stops the test here if the export is absent, since calling a null function pointer would
    // crash it.
    ASSERT_NE(create, nullptr) << base.errorString().toStdString();
    ASSERT_NE(release, nullptr) << base.errorString().toStdString();
    EXPECT_EQ(create(u"Morvalt"_qs), nullptr);
    // Takes the null that create answers with, so a caller may pass the result on without a check.
    release(nullptr);
    // The base library does not export this second entry point, so looking it up gives null.
    EXPECT_EQ(base.resolve<CreateStitchbed2Fn>(kCreateStitchbed2), nullptr);
}

}  // namespace
