/*
 * Checks what pattern commands send to the main window, from the menu id to the messages. Exec
 * runs one command through the machine and returns the message numbers in order, while the handler
 * installed in SetUp keeps the contents of the messages of interest. The window notes results
 * without applying them, so the pattern a test has drawn is still there for its next command.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/MessageLog.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "machinebase/MainWindowMessages.h"
#include "settings/tests/BoxTexts.h"

#include <QToolBar>

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

using namespace stitchbed;

// A shaped pattern on a flat machine whose main window notes what it is
// sent.
class PatternCommands : public velmartest::ShapedMachine {
protected:
    void SetUp() override {
        ShapedMachine::SetUp();
        // The messages carry addresses, so what they point to is copied while the message is being
        // handled.
        m_mainWindow.inspect = [this](const platform::WindowMessage& message) {
            if (message.number() == WM_PASTE_FUNC_BITMAP) {
                m_pastedAt = *reinterpret_cast<const FuncLinePasteTag*>(message.lParam());
            } else if (message.number() == WM_SELECT_FUNC_INDICATOR) {
                m_indicator = static_cast<int>(message.wParam());
            } else if (message.number() == WM_EXPAND_KNIT) {
                for (const BitmapInfoTag& entry :
                     *reinterpret_cast<const std::list<BitmapInfoTag>*>(message.wParam())) {
                    m_replaced.push_back(entry.strViewType);
                }
            }
        };
    }

    void SetItem(int y, std::uint32_t type, std::uint32_t group, int value) {
        Canvas(u"VIEW_TYPE_FUNC_LINE"_qs)
            .setPixel(static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group)), y,
                      static_cast<uint>(value));
    }
    // Two knit rows with an empty row between them at the bottom, the end
    // mark on the bottom row.
    void DrawPattern(int width) {
        for (int x = 0; x < width; ++x) {
            Knit().setPixel(x, Bottom(), 1);
            Knit().setPixel(x, Bottom() - 2, 1);
        }
        SetItem(Bottom(), 20, 1, 1);
    }
    std::vector<int> Exec(std::uint32_t id) {
        // Cleared so that a call reports its own messages; m_pastedAt and m_indicator keep their
        // last values.
        m_mainWindow.numbers.clear();
        m_replaced.clear();
        m_machine->ExecMachineMenu(id, &m_mainWindow, {}, m_bar);
        return m_mainWindow.numbers;
    }

    velmartest::MessageLog m_mainWindow;
    QToolBar m_bar;
    FuncLinePasteTag m_pastedAt;
    int m_indicator = 0;
    std::vector<QString> m_replaced;
};

TEST_F(PatternCommands, EachCommandHandsItsResultToTheMainWindow) {
    // Two columns double to four, inside the twelve of the canvas, so the 1x1 conversion has room.
    DrawPattern(2);
    const std::vector<int> replaced{WM_STOP_VIEW_BLINK, WM_EXPAND_KNIT};
    EXPECT_EQ(Exec(42965), replaced) << "Change To Background";
    EXPECT_EQ(m_replaced, (std::vector<QString>{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}));
    EXPECT_EQ(Exec(42926), replaced) << "1x1 Conversion";
    // No run item is set, so no function-line value is doubled and the knit bitmap comes alone.
    EXPECT_EQ(m_replaced, std::vector<QString>{u"VIEW_TYPE_KNIT"_qs});
    EXPECT_EQ(Exec(42942), replaced) << "Auto Compress Empty";
    EXPECT_EQ(m_replaced, (std::vector<QString>{u"VIEW_TYPE_KNIT"_qs, u"VIEW_TYPE_FUNC_LINE"_qs}));

    EXPECT_EQ(Exec(42940), (std::vector<int>{WM_STOP_VIEW_BLINK, WM_PASTE_FUNC_BITMAP,
                                             WM_SELECT_FUNC_INDICATOR, platform::WM_SET_MODIFIED}))
        << "Set Separately Transition";
    EXPECT_EQ(std::tuple(m_pastedAt.typeId, m_pastedAt.subIndex, m_pastedAt.row),
              std::tuple(22, 1, 0));
    EXPECT_EQ(m_indicator, 21);
    EXPECT_TRUE(vektest::presenter().boxes().empty());
}

TEST_F(PatternCommands, ACommandWithNothingToApplySendsNothing) {
    const std::vector<int> nothing{WM_STOP_VIEW_BLINK};
    EXPECT_EQ(Exec(42965), nothing) << "no knit cells";
    // From here the pattern is completed step by step, so that each refusal has its own cause:
    // first a full knit row, then the end mark.
    for (int x = 0; x < Knit().width(); ++x) {
        Knit().setPixel(x, Bottom(), 1);
    }
    EXPECT_EQ(Exec(42940), nothing) << "no end mark";
    EXPECT_EQ(Exec(42942), nothing) << "no end mark";
    SetItem(Bottom(), 20, 1, 1);
    // The blank rows above the single knit row do not count as empty rows to compress.
    EXPECT_EQ(Exec(42942), nothing) << "no empty row";
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // Twelve used columns from column 0 need 24. This refusal is told in a box, unlike those
    // above, which is why the boxes are checked just before it.
    EXPECT_EQ(Exec(42926), nothing);
    EXPECT_EQ(vektest::boxTexts(),
              std::vector{u"total cols out of range\nAt least 24 columns are needed; "
                          u"the canvas is 12 columns × 10 rows."_qs})
        << "the full row doubled";
}

}  // namespace
