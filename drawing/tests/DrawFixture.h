#pragma once

// A drawing document over canvases the test makes, with the colour items and
// the machine type a pattern document would give it.

#include "drawing/document/DrawDoc.h"
#include "machinebase/StitchbedType.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QSize>
#include <QString>

#include <array>
#include <memory>

namespace drawtest {

// The view type of the knit canvas.
inline const QString kKnit = QStringLiteral("VIEW_TYPE_KNIT");

using stitchbed::CanvasInfoTag;

// The display colours of the items 0 to 4; no grid, edge or outside colour
// of the view is among them.
inline constexpr std::array<QRgb, 5> kItemColors = {0xFF141414, 0xFFFF0000, 0xFF00A000, 0xFF0000FF,
                                                    0xFFFFFF00};

inline QList<QRgb> canvasColorTable() {
    QList<QRgb> table(256, 0xFF000000);
    for (std::size_t index = 0; index < kItemColors.size(); ++index) {
        table[static_cast<qsizetype>(index)] = kItemColors[index];
    }
    return table;
}

// A canvas of `size` cells with the data rectangle over all of them, every
// cell `fill`.
inline std::unique_ptr<CanvasInfoTag> makeCanvas(const QString& viewType, QSize size,
                                                 std::uint8_t fill = 0) {
    auto canvas = std::make_unique<CanvasInfoTag>();
    canvas->strViewType = viewType;
    canvas->szCanvas = size;
    canvas->rcData = {0, 0, size.width(), size.height()};
    canvas->pBitmap = std::make_unique<QImage>(size, QImage::Format_Indexed8);
    canvas->pBitmap->setColorTable(canvasColorTable());
    canvas->pBitmap->fill(fill);
    return canvas;
}

class TestDocument : public sketchkit::CDrawDoc {
public:
    // With the machine type, the canvas list and the colour items 0 to 4.
    TestDocument() {
        SetCanvases(&m_canvases);
        for (std::size_t index = 0; index < kItemColors.size(); ++index) {
            addItem(static_cast<std::uint8_t>(index), kItemColors[index]);
        }
    }

    stitchbed::ColorItemMap* GetColorItemDefMap(const QString& /*viewType*/) override {
        return &m_items;
    }
    stitchbed::CStitchbedType* GetStitchbed() override { return m_pMachine; }

    void addItem(std::uint8_t index, QRgb colour) {
        auto item = std::make_unique<stitchbed::ColorItemDefineTag>();
        item->byIndex = index;
        item->clrValue = colour;
        m_items[index] = std::move(item);
    }
    CanvasInfoTag& addCanvas(const QString& viewType, QSize size, std::uint8_t fill = 0) {
        return *m_canvases.emplace_back(makeCanvas(viewType, size, fill));
    }
    void dropMachine() { m_pMachine = nullptr; }

    stitchbed::CanvasList m_canvases;
    stitchbed::ColorItemMap m_items;

private:
    stitchbed::CStitchbedType m_machine;
    stitchbed::CStitchbedType* m_pMachine = &m_machine;
};

}  // namespace drawtest
