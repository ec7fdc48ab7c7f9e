// Expand Knit in the editor: a pattern with a user micro, opened from its
// file, expanded by the compile library and placed in the views as one
// undoable edit.

#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "tests/expand/SavedPattern.h"
#include "utility/bitmap/BitmapBounds.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

namespace {

using expandtest::kMicro;

using tarvex::MachineAction;

constexpr std::uint32_t kExpandKnit = 42917;
constexpr int kWidth = 24;
// The conversion gives canvases of a multiple of 256 rows, which must fit.
constexpr int kCanvasRows = 300;
constexpr int kEditorDrawnRows = 8;
constexpr int kMicroRow = 4;
constexpr int kMicroNeedle = 5;
constexpr std::uint8_t kJersey = 1;
constexpr int kJacquardNeedle = 20;

const QString kKnit = u"VIEW_TYPE_KNIT"_qs;
const QString kJacquard = u"VIEW_TYPE_JACQUARD"_qs;
const QString kFuncLine = u"VIEW_TYPE_FUNC_LINE"_qs;

// Eight rows of jersey on twelve needles knitted by carrier 3, the end mark
// on the top one; needle 5 of row 4 is a micro colour that knits four rows,
// and the jacquard canvas has one cell drawn.
class ExpandKnitInTheEditor : public tarvex::EditorWindowTest {
protected:
    void SetUp() override {
        EditorWindowTest::SetUp();
        velmartest::CopyMachineDatabase();
        velmartest::UseShapedCanvases(kWidth, kCanvasRows);
        expandtest::TestMachine machine(u"Morvalt"_qs, u"MV-60 3S"_qs);
        ASSERT_TRUE(machine.Shaping());
        for (int row = 0; row < kEditorDrawnRows; ++row) {
            for (std::uint32_t needle = 0; needle < 12; ++needle) {
                machine.Cell(kKnit, row, needle,
                             row == kMicroRow && needle == kMicroNeedle ? kMicro : kJersey);
            }
            machine.FuncLine(row, 15, 1, 3);
        }
        machine.FuncLine(kEditorDrawnRows - 1, 20, 1, 1);
        machine.FuncLine(kMicroRow, 2, 1, 1);
        machine.SetUserMicro(kMicro, 4);
        // Beyond the knitted needles: the expansion has no jacquard cells.
        machine.Cell(kJacquard, 2, kJacquardNeedle, 2);
        ASSERT_TRUE(expandtest::SavePattern(m_path, machine));

        m_documents.openDocumentFile(m_path);
        ASSERT_NE(m_documents.activeDocument(), nullptr);
        vektest::presenter().clear();
    }

    QImage& Canvas(const QString& viewType) {
        return velmartest::canvasOf(*m_documents.activeDocument()->GetStitchbed(), viewType);
    }
    // The canvases that the expansion changes.
    std::vector<QImage> Canvases() { return {Canvas(kKnit), Canvas(kJacquard), Canvas(kFuncLine)}; }
    // The rows of the knit canvas that hold stitches.
    std::int64_t KnitRows() {
        platform::Rect drawn{0, 0, kWidth, Canvas(kKnit).height()};
        return handykit::GetBitmapRect(Canvas(kKnit), drawn) ? drawn.height() : 0;
    }
    // A knit cell by pattern row, counted from the bottom.
    std::uint8_t Knit(int row, int needle) {
        const QImage& cells = Canvas(kKnit);
        return cells.constScanLine(cells.height() - 1 - row)[needle];
    }
    // Expand Knit chosen with the mouse: the button released over the menu,
    // then the command, after which Undo is offered.
    void ExpandKnit() {
        QAction* command = MachineAction(m_frame, kExpandKnit);
        ASSERT_NE(command, nullptr);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&m_frame, &release);
        command->trigger();
        QApplication::processEvents();
    }

    const QString m_folder = vektest::scratchFolder();
    const QString m_path = m_folder + u"MICRO.VEK"_qs;
};

TEST_F(ExpandKnitInTheEditor, TheMicroBecomesTheRowsOfItsItemAndOneUndoBringsThePatternBack) {
    const std::vector<QImage> drawn = Canvases();
    ASSERT_EQ(KnitRows(), kEditorDrawnRows);

    ASSERT_NO_FATAL_FAILURE(ExpandKnit());
    // The expanded pattern is placed, then the editor offers to keep it as it is.
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"program will save expand pattern where expanded"_qs});
    EXPECT_EQ(KnitRows(), kEditorDrawnRows + 3);
    EXPECT_EQ(Knit(kMicroRow, kMicroNeedle), kJersey) << "the micro's first UWD row";
    EXPECT_EQ(Knit(kMicroRow, 0), kJersey) << "the row's own stitches on its first row";
    for (int inserted = kMicroRow + 1; inserted <= kMicroRow + 3; ++inserted) {
        EXPECT_EQ(Knit(inserted, kMicroNeedle), kJersey) << inserted;
        EXPECT_EQ(Knit(inserted, 0), 0) << inserted;
    }
    EXPECT_EQ(Knit(kEditorDrawnRows + 2, 0), kJersey) << "the rows above moved up";
    EXPECT_EQ(handykit::GetPixelColor(Canvas(kJacquard), kJacquardNeedle, kCanvasRows - 1 - 2), 0)
        << "nothing expanded into the jacquard: its drawing is cleared";

    m_frame.action(tarvex::command::Undo)->trigger();
    EXPECT_TRUE(Canvases() == drawn);
}

TEST_F(ExpandKnitInTheEditor, ASaveThatFailsStopsItWithTheSavesMessageAlone) {
    struct Place {
        const char* name;
        std::function<void(const QString& folder)> spoil;
        bool needsPermissions = false;
    };
    const Place places[] = {
        {"read-only folder",
         [](const QString& folder) {
             EXPECT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
         },
         true},
        {"folder removed",
         [](const QString& folder) { EXPECT_TRUE(QDir(folder).removeRecursively()); }},
    };
    const std::vector<QImage> drawn = Canvases();
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        // Permissions do not hold root back.
        if (place.needsPermissions && ::geteuid() == 0) {
            continue;
        }
        vektest::presenter().clear();
        m_documents.activeDocument()->SetModifiedFlag(true);
        place.spoil(m_folder);
        ASSERT_NO_FATAL_FAILURE(ExpandKnit());
        ASSERT_EQ(vektest::boxTextList().size(), 1)
            << vektest::boxTextList().join(u'\n').toStdString();
        EXPECT_TRUE(vektest::boxTextList()[0].contains(m_path)) << "the save names its file";
        EXPECT_TRUE(Canvases() == drawn) << "no conversion of the file on disk";
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    m_documents.activeDocument()->SetModifiedFlag(false);
}

}  // namespace
