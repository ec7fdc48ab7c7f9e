/*
 * Finds an area of cells by colour in an 8-bit page image and paints it with the object's brush.
 * The search runs once, in the public constructor: it reads the Fill settings, takes the whole
 * rectangle, a connected flood or a colour match, clips the result and fits the position to what
 * is left. Draw works from that stored region, so later changes to the canvas leave the area as it
 * was. The region and the position must stay in step, which is why moving, resizing and offsetting
 * do nothing here.
 */
#include "drawing/objects/DrawFill.h"

#include "drawing/objects/CellFlood.h"
#include "drawing/objects/FillStyles.h"
#include "drawing/objects/ObjectBrush.h"
#include "drawing/objects/ObjectPaint.h"
#include "settings/groups/DrawingToolSettings.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace sketchkit {
namespace {

// The Fill settings.
constexpr int kFillByColor = 0;
constexpr int kFillConnect = 1;
constexpr int kFillDirection = 3;
constexpr int kFillEnableBorderColor = 4;
constexpr int kFillBorderColor = 5;

constexpr QPoint kNoOrigin(-1, -1);

QString fillBrushErrorText(int fillStyle) {
    switch (fillStyle) {
        case kSolid:
            return u"CDrawFill::Draw err1."_qs;
        case kHatch:
            return u"CDrawFill::Draw err2."_qs;
        case kTexture:
            return u"CDrawFill::Draw err3."_qs;
        default:
            return u"CDrawFill::Draw err4."_qs;
    }
}

// QRect::right() and bottom() name the last cell, while the sides built here lie one past it: a
// QRect over columns 2 to 4 becomes left 2, right 5.
platform::Rect rectOf(const QRect& rect) {
    return rect.isEmpty()
               ? platform::Rect{}
               : platform::Rect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1};
}

}  // namespace

// Leaves m_region empty, so a derived class has to fill it and then call FitToRegion. Only
// m_bounds is normalised; the base class gets the rectangle as it came.
CDrawFill::CDrawFill(const platform::Rect& bounds, QPoint fillPoint)
    : CDrawObj(bounds), m_fillPoint(fillPoint), m_bounds(bounds.normalized()) {}

CDrawFill::CDrawFill(const platform::Rect& rect, QPoint fillPoint, QPoint origin,
                     const QImage& canvas, int clipMode, const std::vector<std::uint32_t>& colours)
    : CDrawFill(rect, fillPoint) {
    m_direction = GetFillParameters(kFillDirection);
    std::optional<std::uint8_t> border;
    if (GetFillParameters(kFillEnableBorderColor) != 0) {
        border = static_cast<std::uint8_t>(GetFillParameters(kFillBorderColor));
    }
    const QRegion area = m_bounds.isEmpty() ? QRegion() : QRegion(m_bounds.toQRect());
    // Limiting the flood itself, and not just cutting its result, keeps out cells of the rectangle
    // that connect to the clicked cell only by a path outside it.
    std::optional<platform::Rect> limit;
    if (clipMode == kInside) {
        limit = m_bounds;
    }
    if (GetFillParameters(kFillByColor) == 0) {
        m_region = area;
    } else if (GetFillParameters(kFillConnect) != 0) {
        m_region = Flood(canvas, {.colours = colours, .border = border, .limit = limit});
    } else {
        m_region = ReplaceColours(canvas, colours, border);
    }
    if (clipMode == kInside) {
        m_region = m_region.intersected(area);
    } else if (clipMode == kOutside) {
        // Only a flood can leave cells here, since the other two ways take their cells from the
        // rectangle alone.
        m_region = m_region.subtracted(area);
    }
    // Has to follow the clipping, because the brush is laid out over the box of the cells that are
    // kept.
    FitToRegion();
    // Moves the brush start so that the picture's cell `origin` lands on the clicked cell: a click
    // at (50, 40) with origin (3, 2) starts the brush at (47, 38). It must come after the search,
    // which needs the real clicked cell.
    if (m_direction == 6 && origin != kNoOrigin) {
        m_fillPoint -= origin;
    }
}

CDrawFill::~CDrawFill() = default;

QRegion CDrawFill::Flood(const QImage& canvas, const FloodRule& rule) const {
    CellFlood flood(canvas, rule);
    return flood.Fill(m_fillPoint) ? flood.Region() : QRegion();
}

// Every cell of the rectangle of the clicked code or of `colours`; with a
// border code that occurs there, only those the border encloses.
QRegion CDrawFill::ReplaceColours(const QImage& canvas, const std::vector<std::uint32_t>& colours,
                                  std::optional<std::uint8_t> border) const {
    // Rows are read below as one byte per cell, and the clicked cell's own code is looked up
    // without another check, so other formats and a point off the canvas give an empty region.
    if (canvas.isNull() || canvas.format() != QImage::Format_Indexed8 ||
        !canvas.valid(m_fillPoint)) {
        return {};
    }
    const platform::Rect rect = m_bounds.intersected({0, 0, canvas.width(), canvas.height()});
    std::optional<CellFlood> enclosed;
    if (border) {
        // A border code that does not occur in the rectangle encloses nothing; in that case no
        // flood is run and the colours alone decide.
        std::array<bool, 256> present{};
        for (int y = rect.top; y < rect.bottom; ++y) {
            const uchar* row = canvas.constScanLine(y);
            for (int x = rect.left; x < rect.right; ++x) {
                present[row[x]] = true;
            }
        }
        if (present[*border]) {
            std::vector<std::uint32_t> codes;
            for (std::uint32_t code = 0; code < present.size(); ++code) {
                if (present[code]) {
                    codes.push_back(code);
                }
            }
            // Each code seen in the rectangle may be crossed, so the border is what holds the
            // flood in. Its result is only a filter: the loop below still looks at cells of `rect`
            // alone.
            enclosed.emplace(canvas, FloodRule{.colours = codes, .border = border});
            if (!enclosed->Fill(m_fillPoint)) {
                return {};
            }
        }
    }
    std::array<bool, 256> wanted{};
    for (const std::uint32_t code : colours) {
        // An 8-bit cell cannot hold a code above 255, so larger values are skipped, which also
        // keeps the index inside the array.
        if (code < wanted.size()) {
            wanted[code] = true;
        }
    }
    wanted[canvas.constScanLine(m_fillPoint.y())[m_fillPoint.x()]] = true;
    std::vector<handykit::CellRun> runs;
    for (int y = rect.top; y < rect.bottom; ++y) {
        const uchar* row = canvas.constScanLine(y);
        for (int x = rect.left; x < rect.right; ++x) {
            const bool taken = wanted[row[x]] && (!enclosed || enclosed->Took(x, y));
            if (!taken) {
                continue;
            }
            // Joins neighbouring cells into one run whose right side is exclusive: taken cells 3,
            // 4 and 5 of a row become {y, 3, 6}.
            if (!runs.empty() && runs.back().y == y && runs.back().right == x) {
                ++runs.back().right;
            } else {
                runs.push_back({y, x, x + 1});
            }
        }
    }
    return handykit::UniteRuns(runs);
}

void CDrawFill::FitToRegion() {
    m_position = rectOf(m_region.boundingRect());
}

// The right and bottom sides lie one past the last cell, so those origins sit on the far edge of
// the box. The centre is rounded down to a whole cell: a box from 10 with width 5 gives 12.
QPointF CDrawFill::BrushOrigin() const {
    const platform::Rect box = m_position.normalized();
    const double middle = box.left + static_cast<double>(box.width() / 2);
    switch (m_direction) {
        case 1:
            return {double(box.left), double(box.bottom)};
        case 2:
            return {double(box.right), double(box.top)};
        case 3:
            return {double(box.right), double(box.bottom)};
        case 4:
            return {middle, double(box.top)};
        case 5:
            return {middle, double(box.bottom)};
        case 6:
            return QPointF(m_fillPoint);
        default:
            return {double(box.left), double(box.top)};
    }
}

void CDrawFill::Draw(QPainter& painter, QPoint /*offset*/, bool gammaCorrection,
                     bool /*noTracker*/) {
    if (m_region.isEmpty() || m_fillStyle == kPathGradient) {
        return;
    }
    const QRectF box(m_position.normalized().toQRect());
    QPainterPath outline;
    outline.addRegion(m_region);
    // Hatches and pictures start at the brush origin; a gradient spans the
    // area's box.
    const bool fromOrigin = m_fillStyle == kHatch || m_fillStyle == kTexture;
    const ShapeFill shape{.outline = outline,
                          .brushBox = fromOrigin ? QRectF(BrushOrigin(), box.size()) : box,
                          .pictureBox = m_position.normalized().toQRect(),
                          .pictureClip = outline,
                          .placedPicture = m_image};
    painter.save();
    // Keeps the outline on hard cell edges. The hint is undone by restore, which is reached
    // whether or not the brush could be painted.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!FillShape(painter, fillStyle(), shape, gammaCorrection)) {
        LogObjectError(__LINE__, fillBrushErrorText(m_fillStyle));
    }
    painter.restore();
}

void CDrawFill::MoveTo(const platform::Rect& /*position*/, EditView* /*view*/) {}

void CDrawFill::MoveHandleTo(int /*handle*/, QPoint /*cell*/, bool /*square*/, EditView* /*view*/) {
}

void CDrawFill::Offset(int /*dx*/, int /*dy*/) {}

}  // namespace sketchkit
