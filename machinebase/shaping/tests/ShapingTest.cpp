/*
 * Checks how blank canvases are made, from the numbers in the dialog to the finished bitmaps. A
 * machine type with a scripted answer replaces the dialog, so Shaping runs without anyone
 * clicking; the factory and the dialog are then tested on their own. Message boxes and the journal
 * file outlast a single case, so the loops reset them before each size.
 */
#include "machinebase/CanvasLimits.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/shaping/BaseShapeFactory.h"
#include "machinebase/shaping/ShapingDialog.h"
#include "platform/journal/Journal.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace stitchbed;

// A machine type whose shaping dialog answers as the test says: a size, or
// cancel (none).
class ShapedMachine : public CStitchbedType {
public:
    explicit ShapedMachine(std::optional<QSize> answer) : m_answer(answer) {}

protected:
    // Writes `size` only when there is an answer, as the real dialog leaves it untouched on
    // cancel.
    bool AskShapeSize(QSize& size) override {
        if (m_answer) {
            size = *m_answer;
        }
        return m_answer.has_value();
    }

private:
    std::optional<QSize> m_answer;
};

// Compares `width` bytes of each row and skips any padding behind them. A bitmap without rows
// answers true, so the tests check the size separately.
bool allCellsAre(const QImage& bitmap, std::uint8_t value) {
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::uint8_t* row = bitmap.constScanLine(y);
        if (std::any_of(row, row + bitmap.width(),
                        [value](std::uint8_t cell) { return cell != value; })) {
            return false;
        }
    }
    return true;
}

class Shaping : public StartedStore {};

TEST_F(Shaping, AppendsABlankKnitAndYarnCanvasOfTheChosenSize) {
    SetMainParameters(MainBigGrid, 8);
    ShapedMachine machine(QSize(450, 600));
    // A canvas already in the list shows that Shaping appends and does not replace. It is why
    // three are expected and the comparison starts at the second.
    machine.GetCanvasList()->push_back(std::make_unique<CanvasInfoTag>());
    ASSERT_TRUE(machine.Shaping());

    const CanvasList& canvases = *machine.GetCanvasList();
    ASSERT_EQ(canvases.size(), 3u);
    const QList<QRgb> palette = machine.GetCanvasPalette({})->colorTable();
    const std::pair<QString, QString> expected[] = {{u"VIEW_TYPE_KNIT"_qs, u"Knit View"_qs},
                                                    {u"VIEW_TYPE_YARN"_qs, u"Yarn View"_qs}};
    auto canvas = std::next(canvases.begin());
    for (const auto& [viewType, caption] : expected) {
        const CanvasInfoTag& made = **canvas++;
        EXPECT_EQ(made.strViewType, viewType);
        EXPECT_EQ(made.strCaption, caption);
        EXPECT_EQ(made.szCanvas, QSize(450, 600));
        EXPECT_EQ(made.rcData, (platform::Rect{0, 0, 450, 600}));
        EXPECT_EQ(made.szBigGrid, QSize(8, 8));
        EXPECT_EQ(made.nFuncCount, 0);
        EXPECT_EQ(made.nPageCount, 0);
        ASSERT_TRUE(made.pBitmap);
        EXPECT_EQ(made.pBitmap->size(), QSize(450, 600));
        EXPECT_EQ(made.pBitmap->format(), QImage::Format_Indexed8);
        EXPECT_EQ(made.pBitmap->colorTable(), palette);
        EXPECT_TRUE(allCellsAre(*made.pBitmap, 0));
    }
}

TEST_F(Shaping, CancelOrASizeThatCannotBeMadeAppendsNothing) {
    EXPECT_FALSE(ShapedMachine(std::nullopt).Shaping());
    // A cancel is the user's own choice, so no message may appear.
    EXPECT_TRUE(vektest::presenter().boxes().empty());

    // Covers a zero and a negative on either side, then 16384 by 16385, whose 268451840 cells must
    // be over the limit.
    const QSize refused[] = {{0, 600}, {450, 0}, {-4, 600}, {450, -1}, {1 << 14, (1 << 14) + 1}};
    for (const QSize& size : refused) {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        vektest::presenter().clear();
        ShapedMachine machine(size);
        EXPECT_FALSE(machine.Shaping());
        EXPECT_TRUE(machine.GetCanvasList()->empty());
        EXPECT_EQ(vektest::presenter().boxes().size(), 1u);
    }
}

TEST(NoShape, FillsEveryCellWithTheIndexOrFailsWithAJournalLine) {
    CanvasPalette palette;
    palette.Entries.fill(0xFF123456);
    const std::unique_ptr<QImage> five = CBaseShapeFactory::NoShape(7, 3, &palette, 5);
    ASSERT_TRUE(five);
    EXPECT_EQ(five->size(), QSize(7, 3));
    EXPECT_TRUE(allCellsAre(*five, 5));
    EXPECT_EQ(five->colorTable(), palette.colorTable());

    const auto side = static_cast<std::uint32_t>(kMaxCanvasCells);
    // With an even limit, `side / 2` by 2 lands exactly on it and must be made, while by 3 it is
    // half as much again. UINT32_MAX squared would wrap to 1 in 32 bits, so that case fails unless
    // the factory widens the product.
    const struct {
        std::uint32_t width;
        std::uint32_t height;
        bool made;
    } sizes[] = {{0, 3, false},
                 {7, 0, false},
                 {side / 2, 2, true},
                 {side / 2, 3, false},
                 {UINT32_MAX, UINT32_MAX, false}};
    for (const auto& [width, height, made] : sizes) {
        SCOPED_TRACE(testing::Message() << width << " x " << height);
        // Without this, a line journalled for an earlier size would still be found below.
        QFile::remove(platform::journalFilePath());
        EXPECT_EQ(CBaseShapeFactory::NoShape(width, height, &palette, 0) != nullptr, made);
        EXPECT_EQ(vektest::readFile(platform::journalFilePath()).contains("NoShape err."), !made);
    }
}

TEST(ShapingDialog, StartsAtTheUsualSizeAndAnswersTheTypedOne) {
    CShapingDialog dialog;
    EXPECT_EQ(dialog.shapeSize(), QSize(450, 600));
    // The fields are private and are reached by object name, so a new name in the dialog breaks
    // this test.
    dialog.findChild<QSpinBox*>(u"width"_qs)->setValue(120);
    dialog.findChild<QSpinBox*>(u"height"_qs)->setValue(80);
    EXPECT_EQ(dialog.shapeSize(), QSize(120, 80));
}

}  // namespace
