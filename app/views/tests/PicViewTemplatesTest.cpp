// The pattern view's templates and the state and commands of its context menu.
#include "app/tests/DocumentDoubles.h"
#include "app/views/PicViewMenu.h"
#include "app/views/TemplatePaste.h"
#include "drawing/objects/DrawMatrixImage.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tools/PasteTool.h"
#include "drawing/view/RangeCommands.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/templates/TemplateMenu.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/MountedVolumes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using stitchbed::BitmapInfoTag;
using tarvex::CPicView;

const QString kKnit = u"VIEW_TYPE_KNIT"_qs;
const QString kIntarsia = u"VIEW_TYPE_INTARSIA"_qs;
const QString kJacquard = u"VIEW_TYPE_JACQUARD"_qs;

// A machine whose template library and sends the test scripts and records.
class TemplateMachine : public stitchbed::CStitchbedType {
public:
    using CStitchbedType::TemplateSelect;
    bool OriginIsTop() override { return false; }
    bool TemplateStandard(std::list<BitmapInfoTag>& bitmaps, QWidget* /*parent*/) override {
        ++standardRuns;
        // Splicing moves the pieces out of `standard`, so the machine keeps no reference to their
        // bitmaps and a second run would add nothing. PiecesNoViewTakesLeaveNoBitmapBehind relies
        // on this.
        bitmaps.splice(bitmaps.end(), standard);
        return true;
    }
    bool TemplateSelect(std::uint32_t id, std::list<BitmapInfoTag>& bitmaps,
                        bool /*count*/) override {
        selected.push_back(id);
        // The list is copied, so `picked` stays set for later calls. While it is empty, the call
        // reports success without delivering a piece.
        bitmaps = picked;
        return true;
    }
    bool TemplateSave(const platform::Rect& rect,
                      const stitchbed::CanvasInfoTag* /*canvas*/) override {
        savedAreas.push_back(rect);
        return true;
    }
    bool GetTemplateType(std::list<stitchbed::tagTemplateType>& found) override {
        found = types;
        return !types.empty();
    }
    bool GetTemplateName(long type, std::list<stitchbed::tagTemplateInfo>& found,
                         bool /*all*/) override {
        // A type without an entry in `names` gets an empty list and still reports success, which
        // is how a type without templates is played.
        found = names[static_cast<int>(type)];
        return true;
    }
    bool DoSendAllFilesToRemovableDisk(QWidget*, const QString& path,
                                       const QString& root) override {
        sends << u"all %1 to %2"_qs.arg(path, root);
        return true;
    }
    bool DoSendMachineFilesToRemovableDisk(QWidget*, const QString& path,
                                           const QString& root) override {
        sends << u"machine %1 to %2"_qs.arg(path, root);
        return true;
    }

    int standardRuns = 0;
    std::list<BitmapInfoTag> standard;
    std::list<BitmapInfoTag> picked;
    std::vector<std::uint32_t> selected;
    std::vector<platform::Rect> savedAreas;
    std::list<stitchbed::tagTemplateType> types;
    std::map<int, std::list<stitchbed::tagTemplateInfo>> names;
    QStringList sends;
};

class TemplateDocument : public tarvex::CTarvexDoc {
public:
    explicit TemplateDocument(tarvex::FrameServices& frame)
        : CTarvexDoc({.profile = nullptr, .programFolder = {}, .frame = &frame}) {
        // Runs in the body because `canvases` is constructed only after the base class. The
        // document works on this list by address, so the fixture can fill it later.
        SetCanvases(&canvases);
    }
    // Hands out the scripted machine, so the template and send calls made through the document end
    // in its records.
    stitchbed::CStitchbedType* GetStitchbed() override { return &machine; }

    stitchbed::CanvasList canvases;
    TemplateMachine machine;
};

// Makes an indexed bitmap that is 0 except for `code` inside `filled`. QRect's right() and
// bottom() are the last column and row inside, hence the <=: {0, 10, 80, 50} fills columns 0 to 79
// and rows 10 to 59. A default QRect ends at -1, so nothing is filled. The rectangle has to lie
// within `size`.
std::shared_ptr<QImage> Bitmap(QSize size, QRect filled, std::uint8_t code) {
    auto bitmap = std::make_shared<QImage>(size, QImage::Format_Indexed8);
    bitmap->setColorTable(drawtest::canvasColorTable());
    bitmap->fill(0);
    for (int y = filled.top(); y <= filled.bottom(); ++y) {
        for (int x = filled.left(); x <= filled.right(); ++x) {
            bitmap->setPixel(x, y, code);
        }
    }
    return bitmap;
}

// Takes the pointer by value and moves it on, so a caller that passes std::move keeps no reference
// of its own.
BitmapInfoTag Piece(std::shared_ptr<QImage> bitmap, const QString& viewType) {
    BitmapInfoTag piece;
    piece.pBitmap = std::move(bitmap);
    piece.strViewType = viewType;
    return piece;
}

// Knit and jacquard canvases of 160 x 60 cells and an intarsia canvas one
// column wider, each in a tab.
class PicViewTemplates : public StartedStore {
protected:
    void SetUp() override {
        // The tool layer is shared by every view: start from the selection
        // tool, whatever an earlier test left floating.
        sketchkit::CSketchkit::SetCurrentShape(sketchkit::kShapeSelect);
        // The order fixes the tab numbers used by the tests: 0 is knit, 1 intarsia, 2 jacquard.
        // The canvases must all be in the list before BuildViews makes the views from it.
        for (const auto& [viewType, size] : {std::pair{kKnit, QSize(160, 60)},
                                             {kIntarsia, QSize(161, 60)},
                                             {kJacquard, QSize(160, 60)}}) {
            auto& canvas = *m_document.canvases.emplace_back(drawtest::makeCanvas(viewType, size));
            // Drops the ten characters of "VIEW_TYPE_", which leaves the captions KNIT, INTARSIA
            // and JACQUARD.
            canvas.strCaption = viewType.mid(10);
        }
        ASSERT_TRUE(m_document.BuildViews(&m_document.canvases));
        m_window.TabView()->show();
    }

    CPicView& View(int tab) { return *m_window.tabs.at(static_cast<std::size_t>(tab)); }
    QImage& Canvas(const QString& viewType) { return *m_document.GetCanvasInfo(viewType)->pBitmap; }

    // The order of these members matters: the document takes the frame, the window takes the
    // document, and the machine reference points into the document. They are destroyed in reverse,
    // so none outlives what it refers to.
    vektest::RecordingFrame m_frame;
    TemplateDocument m_document{m_frame};
    vektest::PlainWindow m_window{m_document};
    TemplateMachine& m_machine = m_document.machine;
};

TEST_F(PicViewTemplates, TheStandardPieceCoversTheOldPatternAndTheNew) {
    QImage& knit = Canvas(kKnit);
    // An old cell outside the area the new knit piece fills, which is columns 0 to 79 and rows 10
    // to 59. It must be cleared all the same.
    knit.setPixel(119, 5, 3);
    m_machine.standard.push_back(Piece(Bitmap({160, 60}, {0, 10, 80, 50}, 1), kKnit));
    // An empty jacquard canvas takes its piece whole.
    m_machine.standard.push_back(Piece(Bitmap({160, 60}, {0, 0, 160, 50}, 2), kJacquard));

    View(0).OnTemplateStandard();
    EXPECT_EQ(knit.pixelIndex(119, 5), 0) << "the old cells beyond the new pattern are gone";
    // Columns 79 and 80 in the last row lie on either side of the new pattern's right edge. For
    // the jacquard piece, rows 49 and 50 do the same at its lower edge.
    EXPECT_EQ(knit.pixelIndex(79, 59), 1);
    EXPECT_EQ(knit.pixelIndex(80, 59), 0);
    EXPECT_EQ(Canvas(kJacquard).pixelIndex(159, 49), 2);
    EXPECT_EQ(Canvas(kJacquard).pixelIndex(0, 50), 0);
}

TEST_F(PicViewTemplates, PiecesNoViewTakesLeaveNoBitmapBehind) {
    std::shared_ptr<QImage> yarn = Bitmap({160, 60}, {0, 0, 4, 4}, 1);
    std::shared_ptr<QImage> empty = Bitmap({160, 60}, {}, 0);
    // A weak pointer expires only when the last shared owner is gone, so it shows whether anything
    // still holds the bitmap.
    const std::weak_ptr<QImage> yarnLeft = yarn;
    const std::weak_ptr<QImage> emptyLeft = empty;
    // The first piece names a view type that has no tab, the second fits the knit tab but has no
    // filled cell. Both are moved, since a pointer kept by the test would hold the bitmap alive.
    m_machine.standard.push_back(Piece(std::move(yarn), u"VIEW_TYPE_YARN"_qs));
    m_machine.standard.push_back(Piece(std::move(empty), kKnit));

    View(0).OnTemplateStandard();
    EXPECT_TRUE(yarnLeft.expired());
    EXPECT_TRUE(emptyLeft.expired());
}

TEST_F(PicViewTemplates, DisabledDrawingRunsNoStandardTemplate) {
    m_machine.standard.push_back(Piece(Bitmap({160, 60}, {0, 0, 4, 4}, 1), kKnit));
    m_document.SetEnabledDraw(false);
    View(0).OnTemplateStandard();
    // The machine must not even be asked; an unchanged canvas alone would not prove that.
    EXPECT_EQ(m_machine.standardRuns, 0);
    EXPECT_EQ(Canvas(kKnit).pixelIndex(0, 0), 0);
}

TEST_F(PicViewTemplates, ATemplateIsHeldAtItsOriginRow) {
    struct Case {
        const char* name;
        bool originIsTop;
        bool withPicture;
        QPoint held;
    };
    // With the origin at the bottom the hold cell is in the picture's last row: the picture has 3
    // rows, so row 2. With the origin at the top it is row 0. The 5-row function line piece never
    // counts, so without a picture the result is (0, 0) either way.
    const Case cases[] = {
        {.name = "origin at the bottom", .originIsTop = false, .withPicture = true, .held = {0, 2}},
        {.name = "origin at the top", .originIsTop = true, .withPicture = true, .held = {0, 0}},
        {.name = "no picture, origin at the top",
         .originIsTop = true,
         .withPicture = false,
         .held = {0, 0}},
        {.name = "no picture, origin at the bottom",
         .originIsTop = false,
         .withPicture = false,
         .held = {0, 0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::list<BitmapInfoTag> bitmaps{Piece(Bitmap({4, 5}, {}, 0), u"VIEW_TYPE_FUNC_LINE"_qs)};
        if (test.withPicture) {
            // The type is in lower case here and in upper case in
            // ATemplateItemFloatsTheLibrarysTemplate; both have to be taken as the picture.
            bitmaps.push_front(Piece(Bitmap({4, 3}, {}, 0), u"view_type_invalid"_qs));
        }
        EXPECT_EQ(tarvex::TemplateHoldCell(bitmaps, test.originIsTop), test.held);
    }
}

TEST_F(PicViewTemplates, ATemplateItemFloatsTheLibrarysTemplate) {
    // The command is the template's id plus kFirstTemplateCommand, and the machine must receive
    // the bare id, here 4. `picked` is still empty, so the paste tool must not start although the
    // machine reports success.
    View(0).OnTemplateItem(stitchbed::kFirstTemplateCommand + 4);
    EXPECT_EQ(m_machine.selected, std::vector<std::uint32_t>{4});
    EXPECT_NE(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapePaste) << "nothing read";

    m_machine.picked = {Piece(Bitmap({3, 2}, {0, 0, 3, 2}, 1), u"VIEW_TYPE_INVALID"_qs)};
    View(0).OnTemplateItem(stitchbed::kFirstTemplateCommand + 7);
    EXPECT_EQ(m_machine.selected, (std::vector<std::uint32_t>{4, 7}));
    // Stops the test here if no paste began, since the lines below look into the paste tool.
    ASSERT_EQ(sketchkit::CSketchkit::CurrentShape(), sketchkit::kShapePaste);
    const auto* paste =
        dynamic_cast<sketchkit::CPasteTool*>(sketchkit::FindTool(sketchkit::kShapePaste));
    ASSERT_NE(paste, nullptr);
    const sketchkit::CDrawMatrixImage* picture = paste->GetMainPicture();
    EXPECT_NE(picture, nullptr);
    // Ends the floating paste, because the tool layer is shared with the views of later tests.
    View(0).OnEditCancel();
}

TEST_F(PicViewTemplates, SaveStoresTheCellRange) {
    // Without a selected range nothing may reach the machine; with one, its rectangle must arrive
    // unchanged.
    View(0).OnTemplateSave();
    EXPECT_TRUE(m_machine.savedAreas.empty()) << "no range";
    sketchkit::SelectRange(View(0), {2, 3, 6, 5});
    View(0).OnTemplateSave();
    EXPECT_EQ(m_machine.savedAreas, (std::vector<platform::Rect>{{2, 3, 6, 5}}));
}

TEST_F(PicViewTemplates, TheMenuListsTypesWithTemplatesTabsOfTheSameSizeAndVolumesOfASavedPattern) {
    const vektest::MountedVolumes mounted({{u"KNIT"_qs, u"/media/user/KNIT"_qs}});
    m_machine.types = {{1, u"Plain"_qs}, {2, u"Tuck"_qs}};
    // Only type 1 gets names, so type 2 comes back with an empty list and must not become a group.
    m_machine.names[1] = {{4, u"Jersey"_qs}};
    sketchkit::SelectRange(View(0), {0, 0, 2, 2});

    tarvex::PicViewMenuState state = View(0).ContextMenuState();
    ASSERT_EQ(state.templateGroups.size(), 1u) << "a type without templates is left out";
    EXPECT_EQ(state.templateGroups[0].type.strName, u"Plain"_qs);
    ASSERT_EQ(state.copyTargets.size(), 1u) << "the wider intarsia tab is left out";
    // Knit and jacquard are both 160 x 60, so from tab 0 only tab 2 qualifies; the intarsia canvas
    // has 161 columns.
    EXPECT_EQ(state.copyTargets[0].tab, 2);
    EXPECT_EQ(state.copyTargets[0].caption, u"JACQUARD"_qs);
    EXPECT_TRUE(state.volumes.empty()) << "never saved";

    // A path name is enough for the volumes to be listed. The state is a snapshot, so it has to be
    // taken again after the change.
    m_document.AdoptPathName(vektest::scratchFolder() + u"A.VEK"_qs);
    state = View(0).ContextMenuState();
    EXPECT_EQ(state.volumes.size(), 1u);
}

TEST_F(PicViewTemplates, MenuCommandsGoToTheViewTheMachineOrTheMainWindow) {
    m_document.AdoptPathName(vektest::scratchFolder() + u"A.VEK"_qs);
    tarvex::PicViewMenuState state;
    state.volumes = {{u"KNIT"_qs, u"/media/user/KNIT"_qs}, {QString(), u"/media/disk/"_qs}};
    // 45569 is 45568 + 1, all files to the second volume. 45824 is machine files to the first.
    // 45826 would be a third volume, which the state does not have, so it must send nothing and
    // only two sends are recorded.
    View(0).OnContextCommand(45569, state);
    View(0).OnContextCommand(45824, state);
    View(0).OnContextCommand(45826, state);
    // The root always ends in one slash here: it is added to /media/user/KNIT and not doubled for
    // /media/disk/.
    EXPECT_EQ(m_machine.sends,
              (QStringList{u"all %1 to /media/disk/"_qs.arg(m_document.GetPathName()),
                           u"machine %1 to /media/user/KNIT/"_qs.arg(m_document.GetPathName())}));
    // Drops what the frame recorded so far, so that the exact comparison sees only the next
    // command. 57634 is passed on to the frame.
    m_frame.calls.clear();
    View(0).OnContextCommand(57634, state);
    EXPECT_EQ(m_frame.calls, QStringList{u"command 57634"_qs});
}

TEST_F(PicViewTemplates, ARightClickOpensTheMenuAtTheClickedCell) {
    // Set up before the click, because the choice has to be made by the time the events below
    // return: the expectations follow at once. The first entry is the color picker, and Return
    // triggers the active entry.
    vektest::whenPopupAppears<QMenu>([](QMenu& menu) {
        menu.setActiveAction(menu.actions().at(0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(&menu, &enter);
    });
    CPicView& view = View(0);
    const QPoint client = view.viewport()->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, client, view.viewport()->mapToGlobal(client), Qt::RightButton,
                          type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton,
                          Qt::NoModifier);
        // Sent to the viewport, which is the widget that receives the mouse in a scroll area;
        // `client` is in its coordinates.
        QApplication::sendEvent(view.viewport(), &event);
    }
    EXPECT_TRUE(m_frame.calls.contains(u"command 32907"_qs)) << "Color Picker chosen";
    // The clicked point, converted to document coordinates, must be kept as the cross point, so
    // that a command chosen from the menu can act on the cell under the click.
    EXPECT_EQ(view.GetOldDocCrossPoint(), view.ClientToDoc(client));
}

}  // namespace
