#pragma once

#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxSettings.h"
#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/craft/generator/CraftCxSideState.h"
#include "flatmachine/craft/rows/CraftCxPartRows.h"
#include "machinebase/MachineRecords.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/TextCanvas.h"

#include <QImage>

#include <cstddef>
#include <string>

namespace velmartest {

// A test of one stage of the craft generator over a settings store of its
// own: a knit canvas of `width` by `height` and a function line of
// `funcColumns`, both cleared to code 0, the function-line record the test
// fills, and the bill's fields, settings, grids and the two side records the
// stage works on.
class CraftCxStageTest : public StartedStore {
protected:
    CraftCxStageTest(int width, int height, int funcColumns)
        : m_knit(width, height, QImage::Format_Indexed8),
          m_funcLine(funcColumns, height, QImage::Format_Indexed8) {
        for (QImage* image : {&m_knit, &m_funcLine}) {
            image->setColorTable(QList<QRgb>(256, 0xFF808080));
            image->fill(0);
        }
    }

    // The canvases a run of the stage draws on: the knit canvas and the
    // function line.
    velmar::CraftCxCanvases Canvases() {
        return {m_record,
                velmar::LockedCanvas::Of(m_knit),
                velmar::LockedCanvas::Of(m_funcLine),
                {},
                {}};
    }
    // Empties the grids of the body and the neck on both sides.
    void ClearParts() {
        for (const velmar::CraftCxPart part : {velmar::PartLeftBody, velmar::PartRightBody,
                                               velmar::PartLeftNeck, velmar::PartRightNeck}) {
            m_parts.Rows(part).ResetRows(0);
        }
    }

    // Knitting row `row`, counted from the bottom, as text.
    std::string KnitRow(int row) const {
        return vektest::textOfCanvas(m_knit)[static_cast<std::size_t>(m_knit.height() - 1 - row)];
    }
    int KnitAt(int row, int column) const {
        return m_knit.pixelIndex(column, m_knit.height() - 1 - row);
    }

    QImage m_knit;
    QImage m_funcLine;
    stitchbed::CanvasInfoTag m_record;
    velmar::tagCraftCxFields m_fields;
    velmar::tagCraftCxSettings m_settings = velmar::LoadCraftCxSettings();
    velmar::CraftCxPartRows m_parts;
    velmar::tagCraftCxSideState m_left;
    velmar::tagCraftCxSideState m_right;
};

}  // namespace velmartest
