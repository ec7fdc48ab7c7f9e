#pragma once

#include "flatmachine/VelmarType.h"
#include "flatmachine/tests/MachineCanvas.h"
#include "flatmachine/tests/MachineDatabaseCopy.h"
#include "settings/groups/MainSettings.h"
#include "settings/groups/VelmarSettings.h"

#include <gtest/gtest.h>

#include <QImage>

#include <memory>
#include <vector>

namespace velmartest {

// A pattern of a few rows on a simple one-system machine of 10 needles
// (2 inches of 5), for the scans of the pattern before a compile.
class CompileScans : public MachineDatabaseCopy {
public:
    static constexpr int kColumns = 16;
    static constexpr int kRows = 4;
    static constexpr int kLastRow = kRows - 1;  // the first knitted row
    static constexpr int kMicroGroupType = 2;
    static constexpr int kEndMarkType = 20;

protected:
    void SetUp() override {
        MachineDatabaseCopy::SetUp();
        m_db.execute(
            u"INSERT INTO machine (ID, FactoryId, Name, dllname, System, Type, Width, Needles) "
            u"VALUES (50, 10, 'MV-2 1S', 'Velmar', 1, 1, 2, 5), "
            u"(51, 10, 'MV-0 1S', 'Velmar', 1, 1, 0, 5)"_qs);
        SetMainParameters(MainSelect, 1);
        SetVelmarParameters(VelmarShapeSelect, 6);
        SetVelmarParameters(VelmarShapeWidth, kColumns);
        SetVelmarParameters(VelmarShapeHeight, kRows);
        UseMachine(u"MV-2 1S"_qs);
    }

    void UseMachine(const QString& name) {
        m_machine = std::make_unique<velmar::CVelmarType>(u"Morvalt"_qs, name);
        ASSERT_TRUE(m_machine->Shaping());
    }

    stitchbed::CanvasInfoTag& Canvas(const QString& viewType) {
        return velmartest::canvasInfoOf(*m_machine, viewType);
    }
    QImage& Bitmap(const QString& viewType) { return *Canvas(viewType).pBitmap; }

    // Writes the rows of a canvas from its top; cells not given stay 0.
    void Draw(const QString& viewType, const std::vector<std::vector<int>>& rows) {
        QImage& bitmap = Bitmap(viewType);
        bitmap.fill(0);
        const int top = bitmap.height() - static_cast<int>(rows.size());
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                bitmap.setPixel(static_cast<int>(x), top + static_cast<int>(y),
                                static_cast<unsigned>(rows[y][x]));
            }
        }
    }
    // The knit rows, the last given one being the first knitted row.
    void Knit(const std::vector<std::vector<int>>& rows) { Draw(u"VIEW_TYPE_KNIT"_qs, rows); }

    // Sets the first function line of a type in bitmap row `y`.
    void SetFuncLine(int type, int y, int value) {
        stitchbed::CanvasInfoTag& funcLine = Canvas(stitchbed::kViewTypeFuncLine.toString());
        for (const stitchbed::FuncLineItem& item : funcLine.funcItemsInUse()) {
            if (item.byTypeId == type && item.byTypeIndex == 1) {
                funcLine.pBitmap->setPixel(item.rcColumn.left, y, static_cast<unsigned>(value));
                return;
            }
        }
        ADD_FAILURE() << "no function line of type " << type;
    }

    std::unique_ptr<velmar::CVelmarType> m_machine;
};

}  // namespace velmartest
