/*
 * Tests the expand-knit menu command from the save it asks for to the bitmaps it hands the main
 * window. The fixture's window answers WM_COMMAND with a path and records each WM_EXPAND_KNIT, and
 * its conversion callback copies buffers that the test has filled. A test therefore sets
 * m_savedPath, m_buffers and m_outcome first, runs Exec, then reads m_converted, m_record and
 * m_expanded. The two lists grow with each run, so whatever an earlier run left in them counts in
 * the next.
 */
#include "compiler/records/MachineCompileParameter.h"
#include "compiler/records/PartBuffers.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/BmpRowPadding.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "machinebase/MainWindowMessages.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <map>

namespace {

using compile::tagDataBufferInfo;
using compile::tagHcdBufferInfo;
using compile::tagMachineCompileParameter;
using velmar::ExpandOutcome;

constexpr std::uint32_t kExpandKnit = 42917;
constexpr std::uint32_t kDeleteExpandEmptyLine = 42924;

// What the main window was handed with one WM_EXPAND_KNIT.
struct Expanded {
    // Keyed by view type, so a second bitmap for the same view would replace the first.
    std::map<QString, QImage> bitmaps;
    std::intptr_t ask = 0;
};

// A shaped pattern whose main window saves it when asked, and a conversion
// that gives the buffers a test sets.
class ExpandKnit : public velmartest::ShapedMachine {
protected:
    ExpandKnit() : ShapedMachine({40, 36}) {}

    void SetUp() override {
        // A fatal failure in the base set-up only returns from the base, so this check stops the
        // test before m_machine is used below.
        ASSERT_NO_FATAL_FAILURE(ShapedMachine::SetUp());
        // WM_COMMAND is the request to save: its lParam points to the QString that receives the
        // path. An empty m_savedPath makes the answer 0, which is how a test lets the save fail.
        m_window.answer = [this](const platform::WindowMessage& message) -> std::intptr_t {
            if (message.number() != stitchbed::WM_COMMAND) {
                return 0;
            }
            *reinterpret_cast<QString*>(message.lParam()) = m_savedPath;
            return m_savedPath.isEmpty() ? 0 : 1;
        };
        // The list is reached through a raw pointer in wParam, so the images are copied here,
        // while the message is being handled, and tests can read them after the command has
        // returned.
        m_window.inspect = [this](const platform::WindowMessage& message) {
            if (message.number() != stitchbed::WM_EXPAND_KNIT) {
                return;
            }
            // Added before the entries are read, so a message with an empty list still counts as
            // one hand-over.
            Expanded& sent = m_expanded.emplace_back();
            sent.ask = message.lParam();
            for (const stitchbed::BitmapInfoTag& entry :
                 *reinterpret_cast<std::list<stitchbed::BitmapInfoTag>*>(message.wParam())) {
                EXPECT_EQ(entry.nKind, 2);
                EXPECT_TRUE(entry.rcPlace.isEmpty()) << "placed at the canvas's origin edge";
                sent.bitmaps[entry.strViewType] = *entry.pBitmap;
            }
        };
        // The path is noted before the outcome is returned, so failed conversions are counted too.
        // The buffers are copied rather than moved, which lets a test run the command again with
        // the same m_buffers, and they are filled even when m_outcome is Failed.
        m_machine->SetExpandConversion([this](const QString& path, tagHcdBufferInfo& buffers,
                                              const tagMachineCompileParameter& record) {
            m_converted.push_back(path);
            m_record = record;
            for (std::size_t slot = 0; slot < compile::HcdBufferSlots; ++slot) {
                buffers.parts[slot].Copy(m_buffers.parts[slot]);
            }
            return m_outcome;
        });
    }

    // The text passed here differs from m_savedPath, so finding m_savedPath in m_converted shows
    // that the path came from the save's answer.
    bool Exec(std::uint32_t id) {
        QToolBar bar;
        return m_machine->ExecMachineMenu(id, &m_window, u"Untitled"_qs, bar);
    }

    int Rows() { return Canvas(u"VIEW_TYPE_KNIT"_qs).height(); }

    // A buffer as the conversion gives it: `width` x `rows`, every cell
    // `value` but pattern row 0's first, which is `value` + 1.
    void SetBuffer(std::size_t slot, std::uint32_t width, std::uint32_t rows, std::uint8_t value) {
        tagDataBufferInfo& buffer = m_buffers.parts[slot];
        ASSERT_TRUE(buffer.Create(width, rows, value));
        // The odd cell marks pattern row 0, so a test can tell which way up the bitmap is: with
        // value 1 the corner cell is 2 and the rest are 1.
        buffer.SetAt(0, 0, static_cast<std::uint8_t>(value + 1));
    }

    velmartest::MessageLog m_window;
    QString m_savedPath = vektest::scratchFolder() + u"A.VEK"_qs;
    tagHcdBufferInfo m_buffers;
    // Returned by every conversion until a test changes it.
    ExpandOutcome m_outcome = ExpandOutcome::Expanded;
    QStringList m_converted;
    // Holds the parameters of the latest conversion only.
    tagMachineCompileParameter m_record;
    std::vector<Expanded> m_expanded;
};

TEST_F(ExpandKnit, TheSavedPatternIsExpandedAndItsCanvasesHandedOverAsOneEdit) {
    SetVelmarParameters(Velmar1x1Conversion, 1);
    ASSERT_TRUE(Exec(kDeleteExpandEmptyLine));
    // Read after the command has run, so the record is compared with whatever value the command
    // left in the setting.
    const int deleteEmpty = GetVelmarParameters(VelmarDeleteExpandEmpty);
    const int rows = Rows();
    // Four rows fewer than the canvas and only 30 cells wide, so the bitmap's height can be seen
    // to come from the buffer and its width from the canvas.
    SetBuffer(compile::KnitImageSlot, 30, static_cast<std::uint32_t>(rows - 4), 1);
    SetBuffer(compile::FuncLineImageSlot, 106, static_cast<std::uint32_t>(rows - 4), 0);
    std::vector<char> guard;
    velmartest::DirtyTheHeap(guard);

    EXPECT_TRUE(Exec(kExpandKnit));
    EXPECT_EQ(m_converted, QStringList{m_savedPath}) << "the path the save answered";
    EXPECT_EQ(m_record[compile::OptionField19], 0);
    EXPECT_EQ(m_record[compile::OptionField20], 1) << "the 1x1 conversion setting";
    EXPECT_EQ(m_record[compile::OptionDeleteExpandEmpty], deleteEmpty);
    ASSERT_EQ(m_expanded.size(), 1u);
    EXPECT_EQ(m_expanded[0].ask, stitchbed::kAskToSaveExpanded);
    const std::map<QString, QImage>& bitmaps = m_expanded[0].bitmaps;
    // The intarsia and jacquard slots were never filled and their canvases are blank, so neither
    // view is expected.
    ASSERT_EQ(bitmaps.size(), 2u) << "knit and function lines: nothing for blank canvases";
    const QImage& knit = bitmaps.at(u"VIEW_TYPE_KNIT"_qs);
    ASSERT_EQ(knit.size(), QSize(Canvas(u"VIEW_TYPE_KNIT"_qs).width(), rows - 4))
        << "as wide as the canvas, as high as the buffer";
    EXPECT_EQ(knit.pixelIndex(0, knit.height() - 1), 2) << "pattern row 0 at the bottom";
    // The last buffered column in the top bitmap row, which is pattern row rows - 5, as the buffer
    // has rows - 4 rows counted from 0.
    EXPECT_EQ(knit.pixelIndex(29, 0), 1);
    // QImage does not initialise the pixels it allocates, so the cells right of the buffer are 0
    // only if the command writes them.
    for (int y = 0; y < knit.height(); ++y) {
        for (int x = 30; x < knit.width(); ++x) {
            ASSERT_EQ(knit.pixelIndex(x, y), 0) << "beyond the buffer's width: " << x << ", " << y;
        }
    }
    // Cells are colour indices, so the bitmap needs the canvas's colour table to show the same
    // colours.
    EXPECT_EQ(knit.colorTable(), Canvas(u"VIEW_TYPE_KNIT"_qs).colorTable());
    EXPECT_EQ(bitmaps.at(u"VIEW_TYPE_FUNC_LINE"_qs).height(), rows - 4);
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
}

TEST_F(ExpandKnit, IntarsiaAndJacquardComeOnlyWithCellsOfTheirOwnOrToClearADrawnCanvas) {
    struct Case {
        const char* name;
        std::uint8_t buffered;  // every cell of the expanded buffer
        bool drawn;             // the canvas has a cell drawn
        bool handedOver;
        std::uint8_t cell;  // a cell of the bitmap handed over
    };
    const Case cases[] = {
        {.name = "blank buffer, blank canvas",
         .buffered = 0,
         .drawn = false,
         .handedOver = false,
         .cell = 0},
        {.name = "blank buffer, drawn canvas",
         .buffered = 0,
         .drawn = true,
         .handedOver = true,
         .cell = 0},
        {.name = "buffer with cells, blank canvas",
         .buffered = 4,
         .drawn = false,
         .handedOver = true,
         .cell = 4},
    };
    const int rows = Rows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_expanded.clear();
        // All cases share one machine, so both canvases are wiped before the single cell is set.
        // Bitmap row rows - 3 is pattern row 2, counted from the bottom.
        for (const QString& view : {u"VIEW_TYPE_INTARSIA"_qs, u"VIEW_TYPE_JACQUARD"_qs}) {
            Canvas(view).fill(0);
            Canvas(view).scanLine(rows - 3)[7] = c.drawn ? 9 : 0;
        }
        // A knit buffer goes with every case, because the command fails without one and the other
        // two views could not be judged.
        SetBuffer(compile::KnitImageSlot, 40, static_cast<std::uint32_t>(rows), 1);
        for (std::size_t slot : {compile::IntarsiaImageSlot, compile::JacquardImageSlot}) {
            ASSERT_TRUE(
                m_buffers.parts[slot].Create(40, static_cast<std::uint32_t>(rows), c.buffered));
        }
        ASSERT_TRUE(Exec(kExpandKnit));
        ASSERT_EQ(m_expanded.size(), 1u);
        for (const QString& view : {u"VIEW_TYPE_INTARSIA"_qs, u"VIEW_TYPE_JACQUARD"_qs}) {
            const auto bitmap = m_expanded[0].bitmaps.find(view);
            ASSERT_EQ(bitmap != m_expanded[0].bitmaps.end(), c.handedOver) << view.toStdString();
            if (c.handedOver) {
                // This is the cell drawn above, so for the drawn canvas it shows that the blank
                // buffer's 0 replaces the old 9.
                EXPECT_EQ(bitmap->second.pixelIndex(7, rows - 3), c.cell) << view.toStdString();
            }
        }
    }
}

TEST_F(ExpandKnit, ABufferTallerThanItsCanvasChangesNothing) {
    const auto rows = static_cast<std::uint32_t>(Rows());
    // One buffer at a time is too tall while the other two fit, so each of the three is shown to
    // be enough to stop the command.
    for (const std::size_t tooTall :
         {compile::KnitImageSlot, compile::JacquardImageSlot, compile::FuncLineImageSlot}) {
        SCOPED_TRACE(tooTall);
        vektest::presenter().clear();
        for (std::size_t slot :
             {compile::KnitImageSlot, compile::JacquardImageSlot, compile::FuncLineImageSlot}) {
            // The 20 extra rows are filled with 3. They have to hold cells, since empty rows above
            // the canvas would be dropped and the command would succeed.
            SetBuffer(slot, 40, slot == tooTall ? rows + 20 : rows, 3);
        }
        EXPECT_FALSE(Exec(kExpandKnit));
        EXPECT_TRUE(m_expanded.empty()) << "nothing handed over";
        EXPECT_EQ(vektest::boxTextList(), QStringList{u"expand knit height is out of range."_qs});
    }
}

// The conversion rounds its buffers up to whole blocks of rows; the empty
// rows above the expansion need no room in the canvas.
TEST_F(ExpandKnit, EmptyRowsAboveTheExpansionAreLeftOffACanvasTooShortForThem) {
    const auto rows = static_cast<std::uint32_t>(Rows());
    SetBuffer(compile::KnitImageSlot, 30, rows + 20, 1);
    tagDataBufferInfo& knit = m_buffers.parts[compile::KnitImageSlot];
    // Empties exactly the rows that do not fit, pattern rows `rows` to rows + 19, and leaves the
    // fitting ones at 1.
    for (std::uint32_t row = rows; row < rows + 20; ++row) {
        std::ranges::fill(knit.GetRowPtr(row), std::uint8_t{0});
    }

    EXPECT_TRUE(Exec(kExpandKnit));
    EXPECT_TRUE(vektest::boxTextList().isEmpty());
    ASSERT_EQ(m_expanded.size(), 1u);
    const QImage& handed = m_expanded[0].bitmaps.at(u"VIEW_TYPE_KNIT"_qs);
    ASSERT_EQ(handed.height(), static_cast<int>(rows)) << "as high as the canvas";
    EXPECT_EQ(handed.pixelIndex(0, handed.height() - 1), 2) << "pattern row 0 at the bottom";
    // Pattern row rows - 1 lands here, the highest one that fits, so no row with cells was cut
    // off.
    EXPECT_EQ(handed.pixelIndex(0, 0), 1) << "the top row of the canvas";

    m_expanded.clear();
    // Puts a single cell into the first row above the canvas. The row is no longer empty, and that
    // alone turns the same buffer from accepted to refused.
    knit.SetAt(rows, 0, 1);
    EXPECT_FALSE(Exec(kExpandKnit)) << "a cell above the canvas";
    EXPECT_TRUE(m_expanded.empty());
    EXPECT_EQ(vektest::boxTextList(), QStringList{u"expand knit height is out of range."_qs});
}

TEST_F(ExpandKnit, NothingIsHandedOverWithoutASaveOrAnExpansion) {
    struct Case {
        const char* name;
        QString savedPath;
        ExpandOutcome outcome;
        bool knitBuffer;
        int conversions;
    };
    // The table copies m_savedPath before the loop overwrites the member, so the later cases still
    // get the real path after the first has emptied it.
    const Case cases[] = {
        {.name = "the save failed",
         .savedPath = {},
         .outcome = ExpandOutcome::Expanded,
         .knitBuffer = true,
         .conversions = 0},
        {.name = "the conversion failed",
         .savedPath = m_savedPath,
         .outcome = ExpandOutcome::Failed,
         .knitBuffer = true,
         .conversions = 1},
        {.name = "no user micros to expand",
         .savedPath = m_savedPath,
         .outcome = ExpandOutcome::Expanded,
         .knitBuffer = false,
         .conversions = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_converted.clear();
        m_savedPath = c.savedPath;
        m_outcome = c.outcome;
        // Drops the buffers of the case before; otherwise the last case would still hand over a
        // knit buffer.
        m_buffers.Release();
        if (c.knitBuffer) {
            SetBuffer(compile::KnitImageSlot, 40, 10, 1);
        }
        EXPECT_FALSE(Exec(kExpandKnit));
        // 0 shows that a failed save ends the command before the conversion is called, and 1 that
        // the conversion ran and its result was turned down.
        EXPECT_EQ(m_converted.size(), c.conversions);
        EXPECT_TRUE(m_expanded.empty());
        EXPECT_TRUE(vektest::boxTextList().isEmpty())
            << "the save and the conversion tell their own";
    }
}

}  // namespace
