/*
 * Checks how loops marked in two columns of the options bitmap turn into page ranges that the
 * machine repeats. The tests mark rows with Loop, set the page number and carrier sides that
 * knitting would have reached, and pass the rows in order to Check, which opens a loop at its
 * first row and closes it at the row after its last. CloseOpenLoops ends what is still open after
 * the last row.
 */
#include "cntcompiler/routine/EconomyLoops.h"

#include "cntcompiler/engine/tests/EngineFixture.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace pellok {
namespace {

using Records = std::vector<cntfile::tagPrmData>;

constexpr int SmallColumn = 1;
constexpr int BigColumn = 2;

class EconomyLoopsTest : public test::EngineFixture {
protected:
    EconomyLoopsTest() {
        options = test::TestBitmap(110, 40);
        RefreshOptions();
        state.carrierSide.fill('R');
    }

    // The value is the number of repeats. A last row before the first, such as 0 to -1, marks
    // nothing, which is how the failure table leaves a loop out.
    void Loop(int column, int first, int last, std::uint8_t value) {
        for (int row = first; row <= last; ++row) {
            options.Set(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row), value);
        }
        RefreshOptions();
    }

    // Checks rows `first` to `last`; the pages of each row's passes are
    // left to the test. False at the first row that fails.
    bool Rows(int first, int last) {
        for (int row = first; row <= last; ++row) {
            state.currentRow = row;
            if (!economy.Check(row)) {
                return false;
            }
        }
        return true;
    }

    // A row's pass waits in the page under construction.
    void Knit() { System(1).frontLine = 1; }

    std::string Shown() const { return shown.str(); }

    std::ostringstream shown;
    StreamMessages sink{shown};
    ProgramMessages messages{sink, true};
    OutputFiles outputs;
    WriteFailures failures{messages, engine, outputs};
    EconomyLoops economy{engine, messages, failures};
};

// The loop opens at row 10 on page 7 and closes at row 20. The waiting pass is written first as
// page 12, so it still belongs to the loop, and building goes on at page 13. The record holds
// first page, last page, repeats, and 0 for a small loop or 1 for a big one.
TEST_F(EconomyLoopsTest, ASmallLoopBecomesOneRecordAndItsPagesEndWithIt) {
    Loop(SmallColumn, 10, 19, 3);
    state.pageNumber = 7;
    ASSERT_TRUE(Rows(0, 19)) << Shown();
    EXPECT_EQ(PagesWritten(), 0);

    state.pageNumber = 12;
    Knit();
    ASSERT_TRUE(Rows(20, 20)) << Shown();

    EXPECT_EQ(economy.Records(), (Records{{7, 12, 3, 0}}));
    EXPECT_EQ(state.pageNumber, 13);
    ASSERT_EQ(PagesWritten(), 1);
    EXPECT_EQ(Page(1).cycleFirstPage, 7);
    EXPECT_EQ(Page(1).cycleCount, 3);
}

// Row 20 closes the first small loop and opens the second, and the single page written between
// them, 12, lets the second start on 13. At row 30 both remaining loops end on page 20, and the
// small one is recorded before the big one around it.
TEST_F(EconomyLoopsTest, AdjacentLoopsShareOneFlushAndABigLoopEnclosesThem) {
    Loop(SmallColumn, 10, 19, 3);
    Loop(SmallColumn, 20, 29, 4);
    Loop(BigColumn, 10, 29, 2);
    state.pageNumber = 7;
    ASSERT_TRUE(Rows(10, 19)) << Shown();
    state.pageNumber = 12;
    Knit();
    ASSERT_TRUE(Rows(20, 29)) << Shown();
    EXPECT_EQ(PagesWritten(), 1);
    state.pageNumber = 20;
    // The carriers may travel within the loop as long as they come back.
    state.carrierSide[3] = 'L';
    ASSERT_TRUE(Rows(29, 29));
    state.carrierSide[3] = 'R';
    ASSERT_TRUE(Rows(30, 30)) << Shown();

    EXPECT_EQ(economy.Records(), (Records{{7, 12, 3, 0}, {13, 20, 4, 0}, {7, 20, 2, 1}}));
    EXPECT_EQ(state.pageNumber, 21);  // the closing rows' page, written even when empty
}

// A loop has to start on an odd page, end on an even one and bring each carrier back to the side
// where it started. A big loop must also not begin or end while a small one is open. Messages
// count rows from one, so a start at row 10 is reported as 11 and an end noticed at row 20 as 21.
TEST_F(EconomyLoopsTest, LoopsThatCannotRepeatFailWithTheirReason) {
    struct Case {
        const char* name;
        int smallFirst, smallLast, bigFirst, bigLast;
        int startPage, endPage;
        bool carriersMove;
        std::string message;
    };
    const Case cases[] = {
        {"a small loop starting on an even page", 10, 19, 0, -1, 8, 12, false,
         "第11行节约1错(循环起始页不是奇数)!\n"},
        {"a small loop ending on an odd page", 10, 19, 0, -1, 7, 11, false,
         "第21行节约1错(循环结束页不是偶数)!\n"},
        {"a small loop whose carriers stay away", 10, 19, 0, -1, 7, 12, true,
         "第21行节约1错(纱嘴没形成循环)!\n"},
        {"a big loop starting on an even page", 0, -1, 10, 19, 8, 12, false,
         "第11行节约2错(循环起始页不是奇数)!\n"},
        {"a big loop ending on an odd page", 0, -1, 10, 19, 7, 11, false,
         "第21行节约2错(循环结束页不是偶数)!\n"},
        {"a big loop whose carriers stay away", 0, -1, 10, 19, 7, 12, true,
         "第21行节约2错(纱嘴没形成循环)!\n"},
        {"a big loop starting inside a small one", 5, 15, 10, 19, 7, 12, false,
         "第11行节约2错(大循环没包住小循环)!\n"},
        {"a big loop ending inside a small one", 15, 25, 10, 19, 7, 12, false,
         "第21行节约2错(大循环没包住小循环)!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        options = test::TestBitmap(110, 40);
        Loop(SmallColumn, c.smallFirst, c.smallLast, 3);
        Loop(BigColumn, c.bigFirst, c.bigLast, 2);
        shown.str({});
        // A new object for each case, since a failed one may still hold an open loop.
        EconomyLoops loops(engine, messages, failures);
        state.carrierSide.fill('R');
        state.pageNumber = c.startPage;
        bool passed = true;
        for (int row = 0; row <= 30 && passed; ++row) {
            if (row == 20) {
                state.pageNumber = c.endPage;
                state.carrierSide[0] = c.carriersMove ? 'L' : 'R';
            }
            // A small loop that starts below the big one opens on the start page.
            if (row == 10 && c.smallFirst < 10) {
                state.pageNumber = c.startPage;
            }
            passed = loops.Check(row);
        }
        EXPECT_FALSE(passed);
        EXPECT_EQ(Shown(), c.message);
    }
}

// The bitmap ends at row 39, so no later row can close the loop and CloseOpenLoops has to. It
// accepts the odd page 15, which Check would refuse as a last page, and leaves the loop's first
// page in rowRequest for the page still being built.
TEST_F(EconomyLoopsTest, LoopsOpenAfterTheLastRowCloseOnThePageBeingBuilt) {
    Loop(SmallColumn, 10, 39, 3);
    state.pageNumber = 7;
    ASSERT_TRUE(Rows(0, 39));
    state.pageNumber = 15;
    ASSERT_TRUE(economy.CloseOpenLoops(40));
    EXPECT_EQ(economy.Records(), (Records{{7, 15, 3, 0}}));
    EXPECT_EQ(state.rowRequest.cycleFirstPage, 7);

    EconomyLoops moved(engine, messages, failures);
    state.pageNumber = 7;
    ASSERT_TRUE(moved.Check(10));
    state.carrierSide[5] = 'L';
    EXPECT_FALSE(moved.CloseOpenLoops(40));
    // The row is shown as it was passed in, 40, without the one that Check adds.
    EXPECT_EQ(Shown(), "第40行节约1错(纱嘴没形成循环)!\n");
}

}  // namespace
}  // namespace pellok
