#pragma once

#include "flatmachine/craft/gloves/CraftGlovesData.h"
#include "flatmachine/craft/gloves/CraftGlovesSettings.h"
#include "flatmachine/craft/gloves/CraftGlovesShape.h"

#include <QImage>
#include <QSize>
#include <QString>

// Draws a whole glove into a new knit canvas (stitch colour codes) and a new
// function-line canvas (the machine values of each row): the fingers as
// tubes from their tips, the palms, the cuff and the closing rows, from the
// bottom row upwards.
namespace velmar {

enum class CraftGlovesStatus {
    Drawn,
    ShapeRefused,    // the glove breaks a rule of CheckCraftGlovesShape
    OutOfMemory,     // a canvas could not be made
    RowsOutOfRange,  // the knit canvas is too short; what fitted stays drawn
    RibbingType,     // Ribbing Type is not 0, 1 or 2; the parts before stay drawn
};

struct CraftGlovesResult {
    CraftGlovesStatus status = CraftGlovesStatus::Drawn;
    CraftGlovesShapeCheck shape = CraftGlovesShapeCheck::Passed;  // for ShapeRefused
    int rows = 0;                                                 // the rows drawn
    int rowsNeeded = 0;  // for RowsOutOfRange: the rows the whole glove takes
    QSize knitSize{};    // the knit canvas it was drawn for

    bool Drawn() const { return status == CraftGlovesStatus::Drawn; }
    // The message to show, a base text or one already translated; empty
    // when there is none ("Drawn", and a Ribbing Type no list offers).
    QString Message() const;
};

class CraftGlovesGenerator {
public:
    CraftGlovesGenerator(const tagCraftGlovesData& data, const tagCraftGlovesSettings& settings);

    // New canvases of the given sizes (the machine's knit and function-line
    // canvases), drawn as far as the glove fits. Every call starts again from
    // empty canvases and with every yarn out of work.
    CraftGlovesResult Generate(QSize knitSize, QSize funcLineSize);

    // What the last Generate drew; null images when it made none.
    const QImage& Knit() const { return m_knit; }
    const QImage& FuncLine() const { return m_funcLine; }

private:
    bool CreateCanvases(QSize knitSize, QSize funcLineSize);
    // The rows the glove takes, drawn on no canvas.
    int RowsTaken() const;

    tagCraftGlovesData m_data;
    tagCraftGlovesSettings m_settings;
    QImage m_knit;
    QImage m_funcLine;
};

}  // namespace velmar
