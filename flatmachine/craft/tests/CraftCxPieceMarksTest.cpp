// Marks over whole rows of a finished piece: adjacent transfers, the display
// centre and a row's carrier read back; and the moves the later stages make
// room with.
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxMoves.h"
#include "flatmachine/craft/generator/CraftCxPieceMarks.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/tests/CraftCxStageTest.h"
#include "machinebase/MachineRecords.h"
#include "settings/groups/CraftBillSettings.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace velmar;

constexpr int kPieceMarksWidth = 130;
constexpr int kPieceMarksHeight = 8;
// Function-line columns: (22, 1) in 1, (15, 1) in 2.
constexpr int kTransferColumn = 1;
constexpr int kPieceMarksCarrierColumn = 2;
constexpr std::uint8_t kTransfer = 61;

class CraftCxPieceMarksTest : public velmartest::CraftCxStageTest {
protected:
    CraftCxPieceMarksTest() : CraftCxStageTest(kPieceMarksWidth, kPieceMarksHeight, 4) {
        AddItem(0, {22, 1}, kTransferColumn);
        AddItem(1, {15, 1}, kPieceMarksCarrierColumn);
        m_settings[CraftCxCenterColor] = 120;
    }

    void AddItem(std::size_t k, funcline::ItemId id, int column) {
        m_record.nFuncCount = static_cast<int>(k + 1);
        stitchbed::FuncLineItem& item = m_record.funcItems[k];
        item.byTypeId = id.typeId;
        item.byTypeIndex = id.subIndex;
        item.rcColumn = {column, 0, column + 1, kPieceMarksHeight};
    }
    CraftCxRun Run() {
        const CraftCxCanvases canvases = Canvases();
        return CraftCxRun(m_fields, m_settings, m_parts, canvases, {}, true);
    }
    void Set(int row, int column, std::uint8_t code) {
        m_knit.setPixel(column, kPieceMarksHeight - 1 - row, code);
    }
    int Func(int row, int column) const {
        return m_funcLine.pixelIndex(column, kPieceMarksHeight - 1 - row);
    }
    // The transfer marks of the first `rows` rows.
    std::vector<int> TransferMarks(int rows) const {
        std::vector<int> marks;
        for (int row = 0; row < rows; ++row) {
            marks.push_back(Func(row, kTransferColumn));
        }
        return marks;
    }
};

TEST_F(CraftCxPieceMarksTest, OnlyTransfersSideBySideMarkTheirRow) {
    Set(0, 3, kTransfer);  // 61 61
    Set(0, 4, kTransfer);
    Set(1, 3, kTransfer);  // 61 0 61
    Set(1, 5, kTransfer);
    Set(2, 3, kTransfer);  // 61 1 61
    Set(2, 4, 1);
    Set(2, 5, kTransfer);
    Set(3, 9, kTransfer);  // side by side, but right of the width
    Set(3, 10, kTransfer);
    const CraftCxRun run = Run();
    CraftCxPieceMarks(run).MarkTransferRows(4, 10);
    EXPECT_EQ(TransferMarks(4), (std::vector<int>{1, 0, 0, 0}));
}

TEST_F(CraftCxPieceMarksTest, LongRunsAreTakenWholeAndMeetTheirNeighbours) {
    const auto setRun = [&](int row, int from, int to, std::uint8_t code) {
        for (int column = from; column < to; ++column) {
            Set(row, column, code);
        }
    };
    setRun(0, 0, 30, kTransfer);  // a run of transfers
    setRun(1, 0, 40, 1);          // one transfer in a long plain row
    Set(1, 20, kTransfer);
    setRun(2, 0, 20, 1);  // a pair after a long plain run
    setRun(2, 20, 22, kTransfer);
    setRun(3, 0, 12, 1);  // a run of transfers after a long plain run
    setRun(3, 12, 40, kTransfer);
    const CraftCxRun run = Run();
    CraftCxPieceMarks(run).MarkTransferRows(4, 40);
    EXPECT_EQ(TransferMarks(4), (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(CraftCxPieceMarksTest, TheDisplayCentreCoversTheMiddleNeedles) {
    const struct {
        int start;
        int first;
        int columns;
    } cases[] = {{121, 61, 1}, {120, 60, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start);
        m_knit.fill(0);
        m_fields.StartNeedles = c.start;
        const CraftCxRun run = Run();
        ASSERT_EQ(run.Values().BaseColumn, 1);
        CraftCxPieceMarks(run).DrawDisplayCenter(2);
        for (int row = 0; row < kPieceMarksHeight; ++row) {
            for (int column = 0; column < kPieceMarksWidth; ++column) {
                const bool marked =
                    row >= 2 && row < 6 && column >= c.first && column < c.first + c.columns;
                EXPECT_EQ(m_knit.pixelIndex(column, kPieceMarksHeight - 1 - row), marked ? 120 : 0)
                    << row << "," << column;
            }
        }
    }
}

TEST_F(CraftCxPieceMarksTest, TheCarrierOfARowIsReadBack) {
    m_funcLine.setPixel(kPieceMarksCarrierColumn, kPieceMarksHeight - 1 - 3, 5);
    {
        const CraftCxRun run = Run();
        EXPECT_EQ(CraftCxPieceMarks(run).GetYarnAtRow(3), 5);
        EXPECT_EQ(CraftCxPieceMarks(run).GetYarnAtRow(kPieceMarksHeight), 0) << "off the canvas";
    }
    m_record.nFuncCount = 1;  // no (15, 1)
    const CraftCxRun run = Run();
    EXPECT_EQ(CraftCxPieceMarks(run).GetYarnAtRow(3), 0);
}

TEST(CraftCxMoveRectClip, ACellIsNeverWrittenOffTheCanvas) {
    // One line "0123456" moved two columns right and one line up: what would
    // land right of the canvas or above it is dropped.
    QImage image(7, 2, QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(256, 0xFF000000));
    image.fill(0);
    for (int column = 0; column < 7; ++column) {
        image.setPixel(column, 1, static_cast<uint>(column));
    }
    const LockedCanvas canvas = LockedCanvas::Of(image);
    MoveRect(canvas, {0, 1, 7, 2}, QPoint(2, 0), true, false);
    EXPECT_EQ(vektest::textOfCanvas(image), (vektest::TextRows{"0001234", "0000000"}));
    // Left by one within the line: the overlap is read before it is written.
    MoveRect(canvas, {1, 0, 7, 1}, QPoint(0, 0), true, false);
    EXPECT_EQ(vektest::textOfCanvas(image), (vektest::TextRows{"0012340", "0000000"}));
    RecolorRect(canvas, {0, 0, 4, 1}, 9);
    EXPECT_EQ(vektest::textOfCanvas(image), (vektest::TextRows{"0099340", "0000000"}));
}

}  // namespace
