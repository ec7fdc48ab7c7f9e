#pragma once

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <utility>

namespace velmartest {

// A flat machine of the copied database, "MV-52 3S" or `name`, whose
// canvases hold a shaped pattern of 12 needles and 10 rows, or of `cells`,
// with no box shown yet.
class ShapedMachine : public MachineDatabaseCopy {
protected:
    explicit ShapedMachine(QSize cells = {12, 10}, QString name = u"MV-52 3S"_qs)
        : m_cells(cells), m_name(std::move(name)) {}

    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        UseShapedCanvases(m_cells.width(), m_cells.height());
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, m_name);
        ASSERT_TRUE(m_machine->Shaping());
        vektest::presenter().clear();
    }

    QImage& Canvas(const QString& viewType) { return velmartest::canvasOf(*m_machine, viewType); }
    QImage& Knit() { return Canvas(u"VIEW_TYPE_KNIT"_qs); }
    int Bottom() { return Knit().height() - 1; }

    const QSize m_cells;
    const QString m_name;
    std::unique_ptr<velmar::CVelmarType> m_machine;
};

}  // namespace velmartest
