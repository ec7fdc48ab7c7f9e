/*
 * Makes a new pattern from a size the user picks: a blank knit canvas and a blank yarn canvas,
 * appended to the canvases of the machine type. Both are finished before either is appended, so a
 * cancel or a failed bitmap leaves the list as it was.
 */
#include "machinebase/StitchbedType.h"
#include "machinebase/shaping/BaseShapeFactory.h"
#include "machinebase/shaping/ShapingDialog.h"
#include "settings/boxes/Message.h"
#include "settings/groups/MainSettings.h"

#include <QApplication>

namespace stitchbed {
namespace {

// A side as the shape factory counts cells; a negative side becomes one far
// beyond any canvas.
std::uint32_t cellCount(int side) {
    // -4 becomes 4294967292, which NoShape refuses by its cell limit, so Shaping needs no sign
    // check of its own.
    return static_cast<std::uint32_t>(side);
}

}  // namespace

bool CStitchbedType::Shaping() {
    QSize size;
    if (!AskShapeSize(size)) {
        return false;
    }
    const int bigGrid = GetMainParameters(MainBigGrid);
    const auto blankCanvas = [&](const QString& viewType, const QString& caption) {
        std::unique_ptr<QImage> bitmap = CBaseShapeFactory::NoShape(
            cellCount(size.width()), cellCount(size.height()), GetCanvasPalette(viewType), 0);
        if (!bitmap) {
            return std::unique_ptr<CanvasInfoTag>();
        }
        auto canvas = std::make_unique<CanvasInfoTag>();
        canvas->strViewType = viewType;
        canvas->strCaption = caption;
        canvas->szCanvas = size;
        canvas->rcData = {0, 0, size.width(), size.height()};
        canvas->pBitmap = std::move(bitmap);
        canvas->szBigGrid = {bigGrid, bigGrid};
        return canvas;
    };
    auto knit = blankCanvas(u"VIEW_TYPE_KNIT"_qs, u"Knit View"_qs);
    // After a failed knit canvas the yarn one is not tried, so null stands for either failure. If
    // only yarn fails, the finished knit canvas is freed on return.
    auto yarn = knit ? blankCanvas(u"VIEW_TYPE_YARN"_qs, u"Yarn View"_qs) : nullptr;
    if (!yarn) {
        prefsmith::Message(
            u"The pattern cannot be made at this size. Choose a smaller width or height."_qs);
        return false;
    }
    m_canvases.push_back(std::move(knit));
    m_canvases.push_back(std::move(yarn));
    return true;
}

// Leaves `size` untouched on cancel, so the caller must test the result before using it.
bool CStitchbedType::AskShapeSize(QSize& size) {
    CShapingDialog dialog(QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    size = dialog.shapeSize();
    return true;
}

}  // namespace stitchbed
