#pragma once

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace velmartest {

// A flat machine of the copied database whose canvases hold a shaped
// pattern of 12 needles and 10 rows, or of `cells`, with no box shown yet.
class ShapedMachine : public MachineDatabaseCopy {
protected:
    explicit ShapedMachine(QSize cells = {12, 10}) : m_cells(cells) {}

    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        UseShapedCanvases(m_cells.width(), m_cells.height());
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, u"MV-52 3S"_qs);
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
    }

    QImage& Canvas(const QString& viewType) {
        stitchbed::CanvasInfoTag* canvas = nullptr;
        EXPECT_TRUE(m_machine->GetCanvasInfo(canvas, viewType));
        return *canvas->pBitmap;
    }
    QImage& Knit() { return Canvas(u"VIEW_TYPE_KNIT"_qs); }
    int Bottom() { return Knit().height() - 1; }

    const QSize m_cells;
    std::unique_ptr<velmar::CVelmarType> m_machine;
};

}  // namespace velmartest
