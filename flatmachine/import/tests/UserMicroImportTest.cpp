/*
 * Checks the import that turns a machine's user micro data into two blocks, one of knit cells and
 * one of function line cells, placed above the used rows of the pattern. It also yields an old and
 * a new column for the rows already in use. The fixture marks used rows, writes data bytes through
 * Colour() and Value(), runs Import() and reads the blocks from the bottom up. Further tests run
 * the import as a menu command to follow its messages, and check ResizeUwd.
 */
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"

#include "compiler/assist/CompileAssist.h"
#include "machinebase/MainWindowMessages.h"

#include <gtest/gtest.h>

#include <QToolBar>

namespace {

using compile::CCompileAssist;
using stitchbed::BitmapInfoTag;

constexpr int kUserMicroImportRows = 100;
// The value byte that marks an item's last row: set in row 4, it makes the item 5 rows high.
constexpr int kEndRowValue = 46;

// The block rows of a bitmap count from its bottom.
int FromBottom(const QImage& block, int x, int row) {
    // Row 0 is the lowest, which is y 5 in a block of 6 rows.
    return block.pixelIndex(x, block.height() - 1 - row);
}

int FuncFromBottom(const QImage& block, std::uint32_t line, std::uint32_t item, int row) {
    return FromBottom(block, static_cast<int>(CCompileAssist::GetFuncOffset(line, item)), row);
}

// A pattern of 40 x 100 cells whose knit canvas's used area is a test's.
class ImportUserMicro : public velmartest::ShapedMachine {
protected:
    ImportUserMicro() : ShapedMachine({40, kUserMicroImportRows}) {}

    QImage& FuncCanvas() { return Canvas(stitchbed::kViewTypeFuncLine.toString()); }
    void SetFunc(int y, std::uint32_t line, std::uint32_t item, int value) {
        FuncCanvas().setPixel(static_cast<int>(CCompileAssist::GetFuncOffset(line, item)), y,
                              static_cast<uint>(value));
    }

    // Knit cells on the bottom `rows` rows of the knit canvas.
    void UseBottomRows(int rows) {
        QImage& knit = Canvas(u"VIEW_TYPE_KNIT"_qs);
        // One cell in column 0 is enough to make a row count as used. With 10 rows these are y 90
        // to 99.
        for (int y = kUserMicroImportRows - rows; y < kUserMicroImportRows; ++y) {
            knit.setPixel(0, y, 1);
        }
    }

    // Colours from 120 on take the first 64 bytes of a row, so colour 122 is byte 2.
    std::uint8_t& Colour(int item, int row, int microColour) {
        return Byte(item, row, microColour - 120);
    }
    // The value bytes follow the 64 colours, so value 46 is byte 110 of its row.
    std::uint8_t& Value(int item, int row, int valueByte) {
        return Byte(item, row, 64 + valueByte);
    }
    // Items count from 1, rows and bytes from 0. The data grows with zeros just far enough for the
    // byte asked for, so it can end in the middle of a row. Assign through the reference at once:
    // a later call that makes the vector grow may invalidate it.
    std::uint8_t& Byte(int item, int row, int at) {
        std::vector<std::uint8_t>& data = m_machine->UserMicros();
        const std::size_t offset = static_cast<std::size_t>(item - 1) * compile::UwdItemBytes +
                                   static_cast<std::size_t>(row) * compile::UwdRowBytes +
                                   static_cast<std::size_t>(at);
        if (data.size() <= offset) {
            data.resize(offset + 1);
        }
        return data[offset];
    }

    // The import's two blocks, or nothing when it refused.
    bool Import() {
        // Emptied first, so a refused import cannot show the blocks of an earlier one. The columns
        // and the start row are not reset here.
        m_blocks.clear();
        return m_machine->ExecuteImportUWD(m_blocks, m_oldColumn, m_newColumn, m_startRow);
    }
    const BitmapInfoTag& Block(int k) const { return *std::next(m_blocks.begin(), k); }
    const QImage& KnitBlock() const { return *Block(0).pBitmap; }
    const QImage& FuncBlock() const { return *Block(1).pBitmap; }

    std::list<BitmapInfoTag> m_blocks;
    std::unique_ptr<QImage> m_oldColumn;
    std::unique_ptr<QImage> m_newColumn;
    int m_startRow = -1;
};

TEST_F(ImportUserMicro, WithoutDataTheBlockIsTheSixRowFrame) {
    UseBottomRows(10);
    ASSERT_TRUE(Import());
    ASSERT_EQ(m_blocks.size(), 2u);
    EXPECT_EQ(Block(0).strViewType, u"VIEW_TYPE_KNIT"_qs);
    // The used area starts at y 90 and row 89 stays free, so the exclusive bottom is 89 and six
    // rows reach up to 83. The width of 64 covers the micro colours and does not follow the 40
    // columns of the canvas.
    EXPECT_EQ(Block(0).rcPlace, (platform::Rect{0, 83, 64, 89})) << "one row above the used area";
    EXPECT_EQ(Block(1).rcPlace, (platform::Rect{0, 83, FuncCanvas().width(), 89}));
    ASSERT_EQ(KnitBlock().size(), QSize(64, 6));
    for (int x = 0; x < 64; ++x) {
        EXPECT_EQ(FromBottom(KnitBlock(), x, 0), 120 + x);
        EXPECT_EQ(FromBottom(KnitBlock(), x, 5), 64);
    }
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(FuncFromBottom(FuncBlock(), 1, 3, row), 2);
    }

    // Even a zero written this way makes the data 64 + 3 + 1 = 68 bytes long. Data that is present
    // but empty must give the same frame as none.
    Value(1, 0, 3) = 0;  // data of empty items only
    ASSERT_TRUE(Import());
    EXPECT_EQ(KnitBlock().size(), QSize(64, 6));
}

TEST_F(ImportUserMicro, ItemsAreAsHighAsTheirEndRowAndAsWideAsTheirColours) {
    UseBottomRows(10);
    // The highest colour used sets the width: 122 - 120 + 1 = 3. The colour in row 9 lies above
    // end row 4 and must not make the item higher.
    Colour(1, 0, 122) = 8;  // item 1: width 3, end row 4, colours above it
    Colour(1, 9, 121) = 9;
    Value(1, 4, kEndRowValue) = 1;
    Value(1, 1, 22) = 5;    // function line 15 item 1
    Colour(2, 1, 126) = 7;  // item 2: width 7, height 2 from its colours
    ASSERT_TRUE(Import());
    const QImage& knit = KnitBlock();
    // The wider item sets the width, and the frame adds its six rows to the heights 5 and 2. From
    // the bottom, three frame rows come first, item 1 takes rows 3 to 7, item 2 takes 8 and 9, and
    // three more frame rows close the block.
    ASSERT_EQ(knit.size(), QSize(7, 6 + 5 + 2));
    for (int x = 0; x < 7; ++x) {
        EXPECT_EQ(FromBottom(knit, x, 0), 120 + x) << "the lead row";
        // The closing row repeats the block's width, 7 here and 64 in the frame without data.
        EXPECT_EQ(FromBottom(knit, x, 12), 7) << "the closing row";
    }
    EXPECT_EQ(FromBottom(knit, 2, 3), 8);
    EXPECT_EQ(FromBottom(knit, 3, 3), 0) << "beyond the narrower item";
    EXPECT_EQ(FromBottom(knit, 6, 9), 7);
    const QImage& func = FuncBlock();
    // Row 1 of item 1 lies above the three lower frame rows, hence block row 4.
    EXPECT_EQ(FuncFromBottom(func, 15, 1, 4), 5);
    EXPECT_EQ(FuncFromBottom(func, 1, 4, 3), 1);
    EXPECT_EQ(FuncFromBottom(func, 1, 4, 9), 2);
    EXPECT_EQ(FuncFromBottom(func, 1, 3, 9), 2);
    EXPECT_EQ(FuncFromBottom(func, 4, 1, 7), 0) << "item 1 has its end row";
    EXPECT_EQ(FuncFromBottom(func, 20, 1, 7), 0);
    EXPECT_EQ(FuncFromBottom(func, 4, 1, 9), 1) << "item 2 has none";
}

TEST_F(ImportUserMicro, TheBlockMustFitAboveTheUsedArea) {
    UseBottomRows(90);
    Colour(1, 0, 120) = 1;
    // End row 3 makes 4 rows, and the frame brings them to 10. With 90 used rows and the free one,
    // 101 are needed.
    Value(1, 3, kEndRowValue) = 1;  // H = 10
    EXPECT_FALSE(Import());
    EXPECT_TRUE(m_blocks.empty());
    EXPECT_FALSE(m_oldColumn);
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_EQ(vektest::presenter().boxes()[0].text,
              u"total rows out of range\n"
              u"At least 101 rows are needed; the canvas is 40 columns × 100 rows."_qs);

    Value(1, 3, kEndRowValue) = 0;
    // One row less, and 90 + 1 + 9 fills the 100 rows exactly.
    Value(1, 2, kEndRowValue) = 1;  // H = 9
    ASSERT_TRUE(Import());
    EXPECT_EQ(Block(0).rcPlace, (platform::Rect{0, 0, 1, 9})) << "row 9 stays empty";
}

TEST_F(ImportUserMicro, PatternRowsTakeTheirItemNumberIntoTheNewItem) {
    UseBottomRows(3);
    SetFunc(kUserMicroImportRows - 1, 2, 1, 4);
    SetFunc(kUserMicroImportRows - 2, 1, 4, 6);
    SetFunc(kUserMicroImportRows - 3, 2, 1, 5);
    SetFunc(kUserMicroImportRows - 3, 1, 4, 9);
    ASSERT_TRUE(Import());
    EXPECT_EQ(m_startRow, kUserMicroImportRows - 3);
    ASSERT_EQ(m_newColumn->size(), QSize(1, 3));
    // The column runs from the top down, so its y 0 is pattern row 97 and its y 2 the bottom row
    // 99.
    EXPECT_EQ(m_newColumn->pixelIndex(0, 0), 5);
    EXPECT_EQ(m_newColumn->pixelIndex(0, 1), 6) << "no older number: the row keeps its own";
    EXPECT_EQ(m_newColumn->pixelIndex(0, 2), 4);
    ASSERT_EQ(m_oldColumn->size(), QSize(1, 3));
    // All zeros, so pasting this column empties the older item.
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(m_oldColumn->pixelIndex(0, y), 0);
    }
}

TEST_F(ImportUserMicro, TheCommandHandsTheBlockOverThenPastesBothColumns) {
    UseBottomRows(3);
    velmartest::MessageLog window;
    std::vector<stitchbed::FuncLinePasteTag> pastes;
    // The tag is copied while the message is handled, because the checks run after the command has
    // returned and lParam is only a pointer to it.
    window.inspect = [&](const platform::WindowMessage& message) {
        if (message.number() == stitchbed::WM_PASTE_FUNC_BITMAP) {
            pastes.push_back(
                *reinterpret_cast<const stitchbed::FuncLinePasteTag*>(message.lParam()));
            EXPECT_TRUE(*reinterpret_cast<std::unique_ptr<QImage>*>(message.wParam()));
        }
    };
    QToolBar bar;
    ASSERT_TRUE(m_machine->ExecMachineMenu(42972, &window, u"Untitled"_qs, bar));
    EXPECT_EQ(window.numbers,
              (std::vector<int>{stitchbed::WM_STOP_VIEW_BLINK, stitchbed::WM_EXPAND_KNIT,
                                stitchbed::WM_PASTE_FUNC_BITMAP, stitchbed::WM_PASTE_FUNC_BITMAP}));
    ASSERT_EQ(pastes.size(), 2u);
    EXPECT_EQ(pastes[0].typeId, 2);
    EXPECT_EQ(pastes[0].subIndex, 1);
    EXPECT_EQ(pastes[1].typeId, 1);
    EXPECT_EQ(pastes[1].subIndex, 4);
    EXPECT_EQ(pastes[1].row, kUserMicroImportRows - 3);
}

TEST_F(ImportUserMicro, ResizeUwdZeroesOrReplacesTheData) {
    const std::array<std::uint8_t, 3> data{1, 2, 3};
    m_machine->ResizeUwd(data);
    EXPECT_EQ(m_machine->UserMicros(), (std::vector<std::uint8_t>{1, 2, 3}));
    // Without an argument the size stays and the bytes become 0, so this step relies on the three
    // bytes set before it.
    m_machine->ResizeUwd();
    EXPECT_EQ(m_machine->UserMicros(), (std::vector<std::uint8_t>{0, 0, 0}));
}

}  // namespace
