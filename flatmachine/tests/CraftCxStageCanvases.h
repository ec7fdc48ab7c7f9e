/*
 * Holds the drawing surfaces and the function-line record that a generator stage works on. A test
 * builds one with a canvas size, puts knit codes in where the stage expects some, hands Canvases()
 * to a run and reads the result back from the images. The accessors count knitting rows from the
 * bottom, while the images count lines from the top.
 */
#pragma once

#include "flatmachine/craft/generator/CraftCxRun.h"
#include "flatmachine/funclines/FuncLineFind.h"
#include "machinebase/MachineRecords.h"

#include <QImage>

#include <cstddef>
#include <utility>

namespace velmartest {

// Four small canvases for a final stage of the craft generator, and a
// function-line record whose columns 0, 1 and 2 are the first and second
// section group (7, 1), (7, 2) and the carrier (15, 1).
struct CraftCxStageCanvases {
    // The constructor writes these columns into the record, so a test can read a value by the same
    // constant. Column 3 belongs to no item.
    static constexpr int kSectionColumn = 0;
    static constexpr int kTurnColumn = 1;
    static constexpr int kCarrierColumn = 2;
    static constexpr int kFuncLineColumns = 4;

    CraftCxStageCanvases(int columns, int rows)
        : knit(columns, rows, QImage::Format_Indexed8),
          intarsia(columns, rows, QImage::Format_Indexed8),
          jacquard(columns, rows, QImage::Format_Indexed8),
          funcLine(kFuncLineColumns, rows, QImage::Format_Indexed8) {
        for (QImage* image : {&knit, &intarsia, &jacquard, &funcLine}) {
            // QImage::setPixel refuses an index beyond the colour table, so all 256 codes need an
            // entry. The pixels of a new QImage are uninitialised, hence the fill.
            image->setColorTable(QList<QRgb>(256, 0xFF000000));
            image->fill(0);
        }
        const std::pair<velmar::funcline::ItemId, int> items[] = {
            {velmar::funcline::kDensity, kSectionColumn},
            {velmar::funcline::kSecondDensity, kTurnColumn},
            {velmar::funcline::kCarrier, kCarrierColumn}};
        record.nFuncCount = static_cast<int>(std::size(items));
        for (std::size_t k = 0; k < std::size(items); ++k) {
            stitchbed::FuncLineItem& item = record.funcItems[k];
            item.byTypeId = items[k].first.typeId;
            item.byTypeIndex = items[k].first.subIndex;
            // Right and bottom are exclusive: the carrier gets {2, 0, 3, rows}.
            item.rcColumn = {items[k].second, 0, items[k].second + 1, rows};
        }
    }

    velmar::CraftCxCanvases Canvases() {
        return {.funcLineRecord = record,
                .knit = velmar::LockedCanvas::Of(knit),
                .funcLine = velmar::LockedCanvas::Of(funcLine),
                .intarsia = velmar::LockedCanvas::Of(intarsia),
                .jacquard = velmar::LockedCanvas::Of(jacquard)};
    }
    // Cells of knitting row `row` (from the bottom).
    int Cell(int row, int column) const { return knit.pixelIndex(column, knit.height() - 1 - row); }
    void Put(int row, int column, int code) {
        knit.setPixel(column, knit.height() - 1 - row, static_cast<uint>(code));
    }
    int Value(int row, int column) const {
        return funcLine.pixelIndex(column, funcLine.height() - 1 - row);
    }

    stitchbed::CanvasInfoTag record;
    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
};

}  // namespace velmartest
