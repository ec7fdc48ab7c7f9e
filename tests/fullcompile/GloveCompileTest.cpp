// A glove made by the gloves craft bill of a glove machine, saved as the
// editor saves it, compiled by the compile library's plain entry straight
// into an HCD file, and its gloves chain read back.

#include "compiler/assist/CompileAssist.h"
#include "compiler/cnt/CntDataPage.h"
#include "compiler/exports/CompileExports.h"
#include "compiler/exports/CompileImpl.h"
#include "flatmachine/craft/gloves/CraftGlovesDlg.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "platform/support/ByteOrder.h"
#include "tests/expand/SavedPattern.h"
#include "tests/support/ModalWindow.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <ostream>
#include <vector>

namespace {

constexpr int kGloveNeedles = 120;
constexpr int kGloveRows = 1000;
constexpr std::uint8_t kKeepState = 1;  // a hook action that changes nothing

// Fingers of 10 sharing 1, a thumb of 12 sharing 2, palms of 37 and 47 and
// a ribbing of 40.
velmar::CraftGlovesParts Glove() {
    velmar::CraftGlovesParts parts{};
    for (std::size_t finger = 0; finger < 4; ++finger) {
        parts[finger] = {.Width = 10, .Height = 20, .Yarn = 1, .Overlap = finger == 0 ? 0 : 1};
    }
    parts[4] = {.Width = 37, .Height = 10, .Yarn = 2, .Overlap = 0};
    parts[5] = {.Width = 12, .Height = 15, .Yarn = 3, .Overlap = 2};
    parts[6] = {.Width = 47, .Height = 10, .Yarn = 2, .Overlap = 0};
    parts[7] = {.Width = 40, .Height = 8, .Yarn = 4, .Overlap = 0};
    return parts;
}

// One action of the chain as the HCD file keeps it: the two hooks' codes
// and values, in tenths.
struct HookAction {
    int leftCode;
    int leftValue;
    int rightCode;
    int rightValue;
    friend bool operator==(const HookAction&, const HookAction&) = default;
    friend std::ostream& operator<<(std::ostream& out, const HookAction& a) {
        return out << "{" << a.leftCode << " " << a.leftValue << ", " << a.rightCode << " "
                   << a.rightValue << "}";
    }
};

class GloveCompile : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(kGloveNeedles, kGloveRows);
        m_machine = std::make_unique<expandtest::TestMachine>(u"Morvalt"_qs, u"MV-20 2S Gloves"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
    }

    // The glove through the machine's standard template, put into the
    // canvases as the editor takes it.
    void MakeGlove() {
        vektest::whenModal<velmar::CCraftGlovesDlg>([](velmar::CCraftGlovesDlg& dialog) {
            dialog.ShowParts(Glove());
            dialog.Button(u"OK"_qs).click();
            if (dialog.isVisible()) {  // refused: say why instead of waiting forever
                ADD_FAILURE() << Boxes();
                dialog.reject();
            }
        });
        std::list<stitchbed::BitmapInfoTag> bitmaps;
        ASSERT_TRUE(m_machine->TemplateStandard(bitmaps, nullptr));
        for (const stitchbed::BitmapInfoTag& bitmap : bitmaps) {
            m_machine->Bitmap(bitmap.strViewType) = *bitmap.pBitmap;
        }
    }

    // The gloves configuration a designer writes for the glove's steps:
    // step n is one action that keeps both hooks' states, with n as the
    // left hook's value and the row's first knitted needle ([LK]) as the
    // right one's.
    static void WriteConfiguration(int steps) {
        QString text = u"[Header]\r\nVersion=256\r\n"_qs;
        for (int step = 1; step <= steps; ++step) {
            text += QStringLiteral("[Step_%1]\r\nAction_0=%2|0|%1|%2|0|[LK]\r\n")
                        .arg(step)
                        .arg(kKeepState);
        }
        const QString path = compile::CCompileAssist::GetDefaultGlovesConfigurationFile();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        vektest::writeFile(path, text.toUtf8());
    }

    // Row by row from the bottom, the step each row of the glove names and
    // the action the configuration gives it; a row that knits nothing has
    // no page to carry its step.
    std::vector<HookAction> ConfiguredActions(int& steps) {
        const QImage& knit = m_machine->Bitmap(u"VIEW_TYPE_KNIT"_qs);
        const QImage& funcLine = m_machine->Bitmap(u"VIEW_TYPE_FUNC_LINE"_qs);
        const int stepColumn = static_cast<int>(
            compile::CCompileAssist::GetFuncOffset(compile::funcline::kRollerDelay));
        std::vector<HookAction> actions;
        steps = 0;
        for (int line = funcLine.height() - 1; line >= 0; --line) {
            const int step = funcLine.pixelIndex(stepColumn, line);
            if (step == 0) {
                continue;
            }
            int first = 0;
            while (first < knit.width() &&
                   (knit.pixelIndex(first, line) == 0 || knit.pixelIndex(first, line) == 255)) {
                ++first;
            }
            if (first == knit.width()) {
                continue;
            }
            actions.push_back({kKeepState, 10 * step, kKeepState, 10 * (first + 1)});
            steps = std::max(steps, step);
        }
        return actions;
    }

    static std::string Boxes() { return vektest::boxTextList().join(u"\n---\n"_qs).toStdString(); }

    std::unique_ptr<expandtest::TestMachine> m_machine;
    const QString m_path = vektest::scratchFolder() + u"GLOVE.vek"_qs;
};

TEST_F(GloveCompile, AGloveCompilesIntoAnHcdFileWithItsGlovesChain) {
    ASSERT_NO_FATAL_FAILURE(MakeGlove());
    int steps = 0;
    const std::vector<HookAction> expected = ConfiguredActions(steps);
    ASSERT_GT(expected.size(), 10U) << "the glove's rows name its steps";
    ASSERT_NO_FATAL_FAILURE(WriteConfiguration(steps));
    ASSERT_TRUE(expandtest::SavePattern(m_path, *m_machine));
    vektest::presenter().clear();

    ASSERT_EQ(CP_3(reinterpret_cast<const char16_t*>(m_path.utf16())), 1) << Boxes();
    compile::tagHcdBufferInfo parts;
    ASSERT_EQ(compile::CCompileImpl::CF_5(m_path.chopped(4) + u".HCD"_qs, parts, 1, nullptr), 1);

    // Each stepped row's action, in the order the pages knit the rows.
    constexpr std::size_t kActionBytes = 24;
    constexpr std::size_t kPartBytes = 8;
    const std::span<const std::uint8_t> chain = parts.parts[compile::GlovesChainSlot].bytes();
    ASSERT_EQ(chain.size() % kActionBytes, 0U);
    std::vector<HookAction> actions;
    for (std::size_t at = 0; at < chain.size(); at += kActionBytes) {
        const auto value = [&](std::size_t part) {
            return static_cast<std::int16_t>(platform::loadLe16(chain, at + part * kPartBytes + 4));
        };
        actions.push_back({chain[at], value(0), chain[at + kPartBytes], value(1)});
        EXPECT_EQ(chain[at + 2 * kPartBytes], 0) << "no third part";
    }
    EXPECT_EQ(actions, expected);

    // Every page names the one action of its stepped row, in turn.
    const std::span<const std::uint8_t> cnt = parts.parts[compile::CntSlot].bytes();
    std::uint16_t next = 1;
    for (std::size_t at = compile::CntPageBytes; at + compile::CntPageBytes <= cnt.size();
         at += compile::CntPageBytes) {
        const compile::tagCntDataPage page(cnt.subspan(at).first<compile::CntPageBytes>());
        const std::uint16_t first = page.GetWord(compile::CntWord::GlovesFirst);
        EXPECT_EQ(page.GetWord(compile::CntWord::GlovesLast), first);
        if (first != 0) {
            EXPECT_EQ(first, next);
            ++next;
        }
    }
    EXPECT_EQ(next, expected.size() + 1);
}

}  // namespace
