#pragma once

#include "drawing/document/DocumentView.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QPoint>

#include <memory>
#include <optional>
#include <vector>

namespace sketchkit {

class CDrawDoc;
class CDrawObj;
class CDrawRange;

// The two forms of the library's own clipboard data, "QuorvelSketchkit".
// The readers take outside data: they throw platform::ArchiveError on
// anything damaged or out of bounds and never return part of it.

// Cell-range form: the reference cell (-1, -1 for none), its offset from the
// top-left corner of the normalised range, each as int32, then the range's
// archive form with its cells.
VEK_EXPORT QByteArray WriteRangeClip(QPoint reference, const CDrawRange& range);

struct RangeClip {
    // The offset of the reference cell; none when the copy had no reference.
    std::optional<QPoint> copyFillOffset;
    // The copied cells as colours; null when the range held none.
    QImage image;
};
VEK_EXPORT RangeClip ReadRangeClip(QByteArrayView data, CDrawDoc* document);

// Object form: an object list in the framework's archive form, the count and
// each object behind its class tag. Only the classes that stay objects on a
// page (shapes, texts, point lists) are written; others are left out.
VEK_EXPORT QByteArray WriteObjectClip(const ObjectRefs& objects);
// New objects, in no document yet; `document` lends the canvas colours.
VEK_EXPORT std::vector<std::unique_ptr<CDrawObj>> ReadObjectClip(QByteArrayView data,
                                                                 CDrawDoc* document);

}  // namespace sketchkit
