// The machine type's side of the "View CNT" page: handing it a machine file
// after an import, the PAT file it loads into the PAT canvas, and a double
// click into a pattern view that finds the row on the page.

#include "flatmachine/VelmarType.h"

#include "flatmachine/cntview/ActionView.h"
#include "flatmachine/import/PatCanvas.h"
#include "language/LanguageHelper.h"
#include "platform/messages/WindowMessage.h"
#include "platform/support/RegularFile.h"

#include <QFileInfo>

namespace velmar {
namespace {

// A PAT file of 65535 lines of 65535 needles.
constexpr qint64 kLargestPatFile = qint64{65536} * 32768;

// The base of `path` without its extension, in its folder.
QString WithoutExtension(const QString& path) {
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? path : path.chopped(suffix.size() + 1);
}

}  // namespace

CActionView* CVelmarType::CntViewPage() {
    const QString viewCnt = CLanguageHelper::GetLangString(u"View CNT"_qs);
    for (stitchbed::tagPageParam& page : m_workPages) {
        if (page.strWorkName.compare(viewCnt, Qt::CaseInsensitive) == 0) {
            return dynamic_cast<CActionView*>(page.pPage.get());
        }
    }
    return nullptr;
}

bool CVelmarType::ImportAction(const QString& file) {
    const QString base = WithoutExtension(file);
    // The CNT file, which the page can save; an HCD file alone is shown only.
    QString shown = base + u".CNT"_qs;
    if (!QFileInfo::exists(shown) && QFileInfo::exists(base + u".HCD"_qs)) {
        shown = base + u".HCD"_qs;
    }
    CActionView* page = CntViewPage();
    if (page == nullptr) {
        return false;
    }
    page->LoadCntFile(shown, true, false);
    return true;
}

void CVelmarType::ImportPatFile(const QString& path) {
    const auto read = platform::readRegularFile(path, kLargestPatFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (bytes == nullptr || !GetCanvasInfo(canvas, u"VIEW_TYPE_PAT"_qs) || canvas == nullptr) {
        return;
    }
    std::optional<QImage> bitmap =
        DecodePatCanvas(std::span(reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                  static_cast<std::size_t>(bytes->size())));
    if (!bitmap) {
        return;
    }
    if (const stitchbed::CanvasPalette* palette = GetCanvasPalette(canvas->strViewType)) {
        bitmap->setColorTable(palette->colorTable());
    }
    canvas->szCanvas = bitmap->size();
    canvas->rcData = {0, 0, bitmap->width(), bitmap->height()};
    canvas->pBitmap = std::make_unique<QImage>(std::move(*bitmap));
    m_strPatFile = path;
}

std::unique_ptr<QImage> CVelmarType::ImportBmpFile(const QString& path) {
    QImage bitmap(path, "BMP");
    if (bitmap.isNull() || bitmap.format() != QImage::Format_Indexed8) {
        return nullptr;
    }
    if (const stitchbed::CanvasPalette* palette = GetCanvasPalette(u"VIEW_TYPE_INVALID"_qs)) {
        bitmap.setColorTable(palette->colorTable());
    }
    return std::make_unique<QImage>(std::move(bitmap));
}

void CVelmarType::OnLButtonDblClk(int canvasIndex, std::uint32_t, QPoint point) {
    stitchbed::CanvasInfoTag* canvas = nullptr;
    if (!GetCanvasInfo(canvas, canvasIndex) || canvas == nullptr) {
        return;
    }
    const bool pat = canvas->isViewType(u"VIEW_TYPE_PAT");
    if (!pat && !canvas->isViewType(u"VIEW_TYPE_KNIT") &&
        !canvas->isViewType(u"VIEW_TYPE_INTARSIA") && !canvas->isViewType(u"VIEW_TYPE_JACQUARD")) {
        return;
    }
    CActionView* page = CntViewPage();
    if (page == nullptr) {
        return;
    }
    const std::int32_t kind = pat ? tagCntRowLocate::PatLine : tagCntRowLocate::KnitRow;
    const tagCntRowLocate locate{.kind = kind,
                                 .value = canvas->szCanvas.height() - point.y(),
                                 .markPat = kind != tagCntRowLocate::PatLine,
                                 .markKnit = kind != tagCntRowLocate::KnitRow,
                                 .syncSimulation = 1};
    platform::sendWindowMessage(page, CActionView::WM_LOCATE_ROW,
                                reinterpret_cast<std::uintptr_t>(&locate), 0, nullptr);
}

}  // namespace velmar
