// How large a flat-machine pattern may grow: as far as a document of it,
// every cell drawn, can be opened again.
#include "compiler/assist/CompileAssist.h"
#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "machinebase/DocumentLimits.h"
#include "platform/archive/Archive.h"

#include <gtest/gtest.h>

namespace {

using stitchbed::CanvasInfoTag;

constexpr int kDocumentSizeWidth = 40;
constexpr int kDocumentSizeHeight = 36;

class DocumentSize : public velmartest::MachineDatabaseCopy {
protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        velmartest::UseShapedCanvases(kDocumentSizeWidth, kDocumentSizeHeight);
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, QString());
        ASSERT_TRUE(m_machine->Shaping());
    }

    // The machine's part of a document of the pattern at `version`, in bytes.
    qint64 StoredBytes(std::uint32_t version) {
        platform::ArchiveWriter archive;
        m_machine->Serialize(archive, version, {}, nullptr);
        return archive.data().size();
    }

    // Every cell of every canvas blank, or drawn with none blank (function-
    // line values from 201 on count as blank).
    void DrawEveryCell(bool blank) {
        for (const auto& canvas : *m_machine->GetCanvasList()) {
            QImage& cells = *canvas->pBitmap;
            const int values = canvas->isViewType(stitchbed::kViewTypeFuncLine) ? 200 : 255;
            for (int y = 0; y < cells.height(); ++y) {
                for (int x = 0; x < cells.width(); ++x) {
                    cells.scanLine(y)[x] =
                        blank ? 0 : static_cast<std::uint8_t>(1 + (x + y) % values);
                }
            }
        }
    }

    // The canvases of a new pattern `width` needles wide and `rows` high,
    // sized only, without their cells.
    void SizeCanvases(int width, int rows) {
        for (const auto& canvas : *m_machine->GetCanvasList()) {
            canvas->pBitmap.reset();
            canvas->szCanvas = {
                canvas->isViewType(stitchbed::kViewTypeFuncLine) ? canvas->szCanvas.width() : width,
                rows};
        }
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
};

// What the canvases take at most: every cell of each row as documents write
// them, or, as packed bitmaps are written, a run over each whole row, which
// is what they take with every cell drawn. All the rest of a document, with
// the whole user-micro block and the back intarsia at its largest, fits the
// room kept beside the cells.
TEST_F(DocumentSize, TheCellsOfAPatternTakeAtMostWhatTheLimitCounts) {
    constexpr std::uint32_t kDocumentVersion = 0x108;
    constexpr std::uint32_t kPackedVersion = 518;
    m_machine->UserMicros().assign(compile::UwdBlockBytes, 7);
    m_machine->SetBackIntarsia(velmar::CVelmarType::kBackIntarsiaSide,
                               velmar::CVelmarType::kBackIntarsiaSide, {});
    qint64 cells = 0;
    for (const auto& canvas : *m_machine->GetCanvasList()) {
        cells += qint64{canvas->szCanvas.width()} * canvas->szCanvas.height();
    }
    const qint64 most = m_machine->StoredCellBytesAtMost(QSize(0, 0));
    EXPECT_GE(most, cells);
    EXPECT_LT(StoredBytes(kDocumentVersion) - cells, stitchbed::kDocumentRoomBesideCells);

    DrawEveryCell(true);
    const qint64 blank = StoredBytes(kPackedVersion);
    DrawEveryCell(false);
    const qint64 blankBodies = 4 * static_cast<qint64>(m_machine->GetCanvasList()->size());
    EXPECT_EQ(StoredBytes(kPackedVersion) - blank + blankBodies, most);
}

// A new pattern of 10000 needles may have as many rows as a document of it
// drawn in full can be opened again with, and not one more: the 26843 rows
// whose document took 1,085,120,000 bytes are refused.
TEST_F(DocumentSize, ANewPatternIsOnlyAsLargeAsItsFileCanBeOpenedAgain) {
    const auto fits = [this](int rows) {
        SizeCanvases(10000, rows);
        return !m_machine->CanvasSizeRefusal(QSize(0, 0));
    };
    int rows = 1;
    for (int step = 1 << 15; step > 0; step /= 2) {
        rows += fits(rows + step) ? step : 0;
    }
    SizeCanvases(10000, rows);
    EXPECT_LE(stitchbed::DocumentFileBytesAtMost(m_machine->StoredCellBytesAtMost(QSize(0, 0))),
              stitchbed::kMaxDocumentBytes);
    EXPECT_GT(rows, 26000);
    EXPECT_LT(rows, 26843);
    SizeCanvases(10000, rows + 1);
    const std::optional<QString> refusal = m_machine->CanvasSizeRefusal(QSize(0, 0));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->startsWith(u"A pattern of 10000 x %1 cells could take "_qs.arg(rows + 1)))
        << refusal->toStdString();
    EXPECT_TRUE(refusal->endsWith(
        u" bytes in its file, more than the %1 bytes a pattern file may hold."_qs.arg(
            stitchbed::kMaxDocumentBytes)))
        << refusal->toStdString();
}

TEST_F(DocumentSize, ANewPatternTooLargeIsRefusedBeforeItsCanvasesAreMade) {
    velmartest::UseShapedCanvases(10000, 26843);
    velmar::CVelmarType machine(u"Morvalt"_qs, QString());
    EXPECT_FALSE(machine.Shaping());
    EXPECT_TRUE(machine.GetCanvasList()->empty());
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.startsWith(
        u"A pattern of 10000 x 26843 cells could take "_qs));
}

// Growing a pattern: 100 needles wide its canvases may take millions of
// rows, each within what a canvas holds, until a document of them would
// take more than a pattern file may hold.
TEST_F(DocumentSize, APatternGrowsOnlyAsFarAsItsFileCanBeOpenedAgain) {
    const auto change = [](int rows) {
        return QSize(100 - kDocumentSizeWidth, rows - kDocumentSizeHeight);
    };
    EXPECT_EQ(m_machine->CanvasSizeRefusal(change(2'000'000)), std::nullopt);
    const std::optional<QString> refusal = m_machine->CanvasSizeRefusal(change(2'500'000));
    ASSERT_TRUE(refusal);
    EXPECT_TRUE(refusal->startsWith(u"A pattern of 100 x 2500000 cells could take "_qs))
        << refusal->toStdString();
    EXPECT_EQ(m_machine->CanvasSizeRefusal(QSize(-10, -10)), std::nullopt)
        << "shrinking always fits";
}

}  // namespace
