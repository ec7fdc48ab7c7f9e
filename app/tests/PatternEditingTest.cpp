// A pattern made, drawn, saved, closed and opened again through the editor's
// own windows and commands.
#include "app/document/ApplicationProfile.h"
#include "app/document/MachineChoice.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PatternDocuments.h"
#include "app/views/PicView.h"
#include "app/window/ChildFrame.h"
#include "drawing/tools/Sketchkit.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

constexpr int kFlatMachine = 2;
constexpr std::uint8_t kDrawnCode = 5;

class PatternEditingTest : public StartedStore {
protected:
    void SetUp() override {
        SetVelmarParameters(VelmarShapeSelect, 0);
        StoreMachineChoice(m_profile,
                           {QDir(vektest::programFolder()).filePath(u"Velmar.so"_qs),
                            u"MV-60 3S"_qs, kFlatMachine},
                           true);
        m_documents.attach(m_frame);
        m_frame.resize(1200, 900);
        m_frame.show();
    }

    CPicView& ActiveView() {
        CTarvexDoc* document = m_documents.activeDocument();
        EXPECT_NE(document, nullptr);
        return *document->GetActivePicView();
    }

    // Drags the pencil across `cells` of the active view.
    void DrawAcross(const std::vector<QPoint>& cells) {
        CPicView& view = ActiveView();
        const auto send = [&](QEvent::Type type, QPoint cell, Qt::MouseButtons held) {
            const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
            QMouseEvent event(type, client, view.viewport()->mapToGlobal(client), Qt::LeftButton,
                              held, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        };
        send(QEvent::MouseButtonPress, cells.front(), Qt::LeftButton);
        for (const QPoint cell : cells) {
            send(QEvent::MouseMove, cell, Qt::LeftButton);
        }
        send(QEvent::MouseButtonRelease, cells.back(), Qt::NoButton);
    }

    void CloseAll() {
        m_frame.mdiArea().closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static std::uint8_t Code(CTarvexDoc& document, QPoint cell) {
        return static_cast<std::uint8_t>(document.GetCanvas(0)->pixelIndex(cell));
    }

    ApplicationProfile m_profile{registry()};
    PatternDocuments m_documents{m_profile, vektest::programFolder()};
    MainFrame m_frame{m_documents};
};

TEST_F(PatternEditingTest, ADrawnPatternIsTheSameAfterSavingAndOpeningAgain) {
    m_frame.action(command::New)->trigger();
    ASSERT_EQ(m_documents.documents().size(), 1u);
    CTarvexDoc& made = *m_documents.activeDocument();
    CPicView& view = ActiveView();
    view.OnZoom(8);
    view.ScrollToPosition({0, 0});
    sketchkit::DrawObjPropTag properties = made.GetDrawObjProp();
    properties.colourIndex = kDrawnCode;
    made.GetItemColor(kDrawnCode, properties.colour);
    made.SetDrawObjProp(properties);
    view.SetSketchkit(sketchkit::kShapePencil, true, false, false);
    const std::vector<QPoint> stroke{{2, 3}, {3, 3}, {4, 3}};
    DrawAcross(stroke);

    const QString path = QDir(vektest::scratchFolder()).filePath(u"DRAWN.VEK"_qs);
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(made.IsModified());

    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());

    m_documents.openDocumentFile(path);
    ASSERT_EQ(m_documents.documents().size(), 1u);
    CTarvexDoc& opened = *m_documents.documents().front();
    for (const QPoint cell : stroke) {
        EXPECT_EQ(Code(opened, cell), kDrawnCode);
    }
    EXPECT_EQ(Code(opened, {5, 3}), 0);
    EXPECT_FALSE(opened.IsModified());
}

TEST_F(PatternEditingTest, AModifiedPatternAsksBeforeItsWindowCloses) {
    m_frame.action(command::New)->trigger();
    ASSERT_EQ(m_documents.documents().size(), 1u);
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    CloseAll();
    EXPECT_EQ(m_documents.documents().size(), 1u) << "Cancel keeps it open";

    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());
}

TEST_F(PatternEditingTest, AFileThatIsNoPatternLeavesNoWindow) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"NOTHING.VEK"_qs);
    vektest::writeFile(path, "not a pattern");
    m_documents.openDocumentFile(path);
    EXPECT_TRUE(m_documents.documents().empty());
    EXPECT_TRUE(m_frame.mdiArea().subWindowList().isEmpty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(path));
}

}  // namespace
}  // namespace tarvex
