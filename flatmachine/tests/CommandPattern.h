#pragma once

#include "compiler/assist/CompileAssist.h"
#include "flatmachine/commands/PatternCanvases.h"
#include "tests/support/TextCanvas.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QRgb>
#include <QStringView>

#include <algorithm>
#include <memory>
#include <vector>

namespace velmartest {

inline constexpr QStringView kKnit = u"VIEW_TYPE_KNIT";
inline constexpr QStringView kIntarsia = u"VIEW_TYPE_INTARSIA";
inline constexpr QStringView kJacquard = u"VIEW_TYPE_JACQUARD";
inline constexpr QStringView kFuncLine = u"VIEW_TYPE_FUNC_LINE";

// The codes of row `y` of an 8-bit bitmap, for codes that have no letter.
inline std::vector<int> Cells(const QImage& bitmap, int y) {
    std::vector<int> cells;
    for (int x = 0; x < bitmap.width(); ++x) {
        cells.push_back(bitmap.pixelIndex(x, y));
    }
    return cells;
}

// A pattern for the pattern commands: its knit canvas written as text, the
// other canvases blank until a test writes them, and what a command gave.
struct CommandPattern {
    static constexpr int kFuncColumns = 106;

    explicit CommandPattern(const vektest::TextRows& knitRows)
        : knit(vektest::canvasFromText(knitRows)),
          intarsia(Blank(knit.width(), knit.height())),
          jacquard(Blank(knit.width(), knit.height())),
          funcLine(Blank(kFuncColumns, knit.height())) {}

    static QImage Blank(int width, int height) {
        QImage blank(width, height, QImage::Format_Indexed8);
        blank.setColorTable(QList<QRgb>(256, 0xFF808080));
        blank.fill(0);
        return blank;
    }
    static int Column(std::uint32_t type, std::uint32_t group) {
        return static_cast<int>(compile::CCompileAssist::GetFuncOffset(type, group));
    }

    velmar::PatternCanvases Canvases() const { return {knit, intarsia, jacquard, funcLine}; }
    velmar::PatternDataRects WholeCanvases() const {
        const platform::Rect whole{0, 0, knit.width(), knit.height()};
        return {.knit = whole, .intarsia = whole, .jacquard = whole};
    }

    void SetItem(int y, std::uint32_t type, std::uint32_t group, int value) {
        funcLine.setPixel(Column(type, group), y, static_cast<uint>(value));
    }

    const stitchbed::BitmapInfoTag* Find(QStringView viewType) const {
        const auto found =
            std::find_if(result.begin(), result.end(),
                         [viewType](const auto& entry) { return entry.strViewType == viewType; });
        return found != result.end() ? &*found : nullptr;
    }
    // The record of `viewType`; a blank one, failing the test, without it.
    const stitchbed::BitmapInfoTag& Record(QStringView viewType) const {
        static const stitchbed::BitmapInfoTag missing{
            .pBitmap = std::make_shared<QImage>(), .strViewType = {}, .nKind = 0, .rcPlace = {}};
        if (const stitchbed::BitmapInfoTag* record = Find(viewType)) {
            return *record;
        }
        ADD_FAILURE() << "no record of " << viewType.toString().toStdString();
        return missing;
    }
    std::vector<QString> ViewTypes() const {
        std::vector<QString> types;
        for (const stitchbed::BitmapInfoTag& entry : result) {
            types.push_back(entry.strViewType);
        }
        return types;
    }
    // The cells of the record of `viewType` as text.
    vektest::TextRows Text(QStringView viewType) const {
        return vektest::textOfCanvas(*Record(viewType).pBitmap);
    }
    // Item (type, group) of every row of the function-line record, top down.
    std::vector<int> Item(std::uint32_t type, std::uint32_t group) const {
        std::vector<int> values;
        if (const stitchbed::BitmapInfoTag* record = Find(kFuncLine)) {
            for (int y = 0; y < record->pBitmap->height(); ++y) {
                values.push_back(record->pBitmap->pixelIndex(Column(type, group), y));
            }
        }
        return values;
    }

    QImage knit;
    QImage intarsia;
    QImage jacquard;
    QImage funcLine;
    velmar::BitmapList result;
};

}  // namespace velmartest
