/*
 * Sends key presses and menu commands to a flat machine and judges them by their return value and
 * by the messages a recording main window receives. MachineKeys empties one group of key bindings
 * first, so a key is answered either by the machine itself, as F4 is, or through a binding made in
 * the test. UserMicroYarns fills the machine's user micro table, copies the bitmaps the commands
 * paste, and compares them with the canvas rows and function lines it drew.
 */
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/tests/CompileScansFixture.h"
#include "flatmachine/tests/MessageLog.h"
#include "language/LanguageHelper.h"
#include "machinebase/MainWindowMessages.h"

#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using velmartest::MessageLog;

// Windows' virtual key codes, as the main window passes them on.
constexpr std::uint32_t kShift = 16;
constexpr std::uint32_t kCtrl = 17;
constexpr std::uint32_t kF4 = 115;
constexpr std::uint32_t kF5 = 116;
constexpr std::uint32_t kF6 = 117;
// The Ctrl modifier as a binding is given it; Key takes the key code kCtrl instead, so the two
// can't be swapped.
constexpr long kCtrlKeyMask = 9;
constexpr long kMachineKeys = 2;
constexpr std::uint32_t kViewCopy = 42813;

class MachineKeys : public velmartest::CompileScans {
protected:
    void SetUp() override {
        CompileScans::SetUp();
        CLanguageHelper::StartLanguageManager(1);
        CLanguageHelper::DelAcceleratorKey(kMachineKeys);
        vektest::presenter().clear();
    }
    void TearDown() override { CLanguageHelper::StopLanguageManager(); }

    bool Key(std::uint32_t modifier, std::uint32_t key) {
        return m_machine->ExecAccelKey(modifier, key, &m_mainWindow, {}, m_bar);
    }
    // Finds the number anywhere in the log, so the log has to be cleared before a step that must
    // send nothing.
    bool Sent(int number) const {
        return std::ranges::find(m_mainWindow.numbers, number) != m_mainWindow.numbers.end();
    }

    MessageLog m_mainWindow;
    QToolBar m_bar;
};

TEST_F(MachineKeys, F4AndTheBoundControlKeysRunTheirMachineCommands) {
    EXPECT_TRUE(Key(0, kF4));
    EXPECT_TRUE(Sent(stitchbed::WM_TEMPLATE_STANDARD)) << "F4 is the craft bill";

    m_mainWindow.numbers.clear();
    EXPECT_FALSE(Key(kShift, kF4));
    EXPECT_FALSE(Key(kCtrl, kF6)) << "no command bound";
    EXPECT_TRUE(vektest::presenter().boxes().empty());
    EXPECT_TRUE(m_mainWindow.numbers.empty()) << "no machine command ran";

    ASSERT_TRUE(CLanguageHelper::SetAcceleratorKey(kF5, kCtrlKeyMask, kViewCopy, kMachineKeys));
    EXPECT_TRUE(Key(kCtrl, kF5));
    EXPECT_TRUE(Sent(stitchbed::WM_PASTE_CANVAS));
    EXPECT_FALSE(Key(kShift, kF5)) << "the binding is Ctrl's";
}

// User micro 1: colour 120 knits on the front, 121 on the back, both with
// yarn 5.
class UserMicroYarns : public velmartest::CompileScans {
protected:
    void SetUp() override {
        CompileScans::SetUp();
        std::vector<std::uint8_t>& table = m_machine->UserMicros();
        table.assign(compile::UwdBlockBytes, 0);
        const auto firstRow = table.begin();
        // The flag bytes come first, indexed by the colour's distance from FirstUserMicroColor: 1
        // puts the colour on the front, 2 on the back.
        firstRow[120 - compile::FirstUserMicroColor] = 1;
        firstRow[121 - compile::FirstUserMicroColor] = 2;
        // The values start right after the flags. All are 5, so the yarn found doesn't depend on
        // which value cell is looked up.
        std::fill_n(firstRow + compile::UwdFlagBytes, compile::UwdValueBytes, 5);
        m_mainWindow.inspect = [this](const platform::WindowMessage& message) {
            if (message.number() == stitchbed::WM_PASTE_BITMAP) {
                // wParam points at the sender's tag, which is sure to be there only during the
                // message, so it is copied.
                m_pastes.push_back(
                    *reinterpret_cast<const stitchbed::BitmapPasteTag*>(message.wParam()));
            }
        };
    }

    bool Exec(std::uint32_t id) { return m_machine->ExecMachineMenu(id, &m_mainWindow, {}, m_bar); }

    MessageLog m_mainWindow;
    QToolBar m_bar;
    std::vector<stitchbed::BitmapPasteTag> m_pastes;
};

TEST_F(UserMicroYarns, EachSideReplacesTheMicroColoursOfItsRowsByTheirYarns) {
    Knit({{0, 0, 0, 0},  // no micro named: left as it is
          {0, 120, 121, 0},
          {0, 0, 0, 121}});
    SetFuncLine(kMicroGroupType, kLastRow - 1, 1);
    SetFuncLine(kMicroGroupType, kLastRow, 1);
    // A micro colour in a row that names no micro: were it counted, the pasted box would start one
    // row higher and be three rows tall.
    Bitmap(u"VIEW_TYPE_KNIT"_qs).setPixel(1, kLastRow - 2, 120);

    ASSERT_TRUE(Exec(42819));
    ASSERT_TRUE(Exec(42820));
    ASSERT_EQ(m_pastes.size(), 2u);
    for (const stitchbed::BitmapPasteTag& paste : m_pastes) {
        EXPECT_EQ(paste.viewType, u"VIEW_TYPE_KNIT"_qs);
        EXPECT_EQ(paste.point, QPoint(1, kLastRow - 1));
        ASSERT_EQ(paste.bitmap.size(), QSize(3, 2));
    }
    const QImage& front = m_pastes[0].bitmap;
    // Box cell (0, 0) is canvas column 1 of the upper row, colour 120, so the front gives 5. The
    // other two cells are colour 121, which gives 0 here and 5 on the back.
    EXPECT_EQ(std::tuple(front.pixelIndex(0, 0), front.pixelIndex(1, 0), front.pixelIndex(2, 1)),
              std::tuple(5, 0, 0));
    const QImage& back = m_pastes[1].bitmap;
    EXPECT_EQ(std::tuple(back.pixelIndex(0, 0), back.pixelIndex(1, 0), back.pixelIndex(2, 1)),
              std::tuple(0, 5, 5));
    EXPECT_EQ(back.pixelIndex(0, 1), 0) << "a cell between micros";
}

TEST_F(UserMicroYarns, NothingIsPastedWithoutMicrosOrTheirData) {
    Knit({{0, 120}});
    EXPECT_FALSE(Exec(42819)) << "the row names no micro";
    // With the row now naming a micro, the emptied table is the one reason left to refuse.
    SetFuncLine(kMicroGroupType, kLastRow, 1);
    m_machine->UserMicros().clear();
    EXPECT_FALSE(Exec(42819)) << "no micro data";
    EXPECT_TRUE(m_pastes.empty());
}

}  // namespace
