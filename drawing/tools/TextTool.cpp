/*
 * Turns a press into placed text. The prompt supplies the text and its format, and the output
 * setting then picks one of two paths: the text is painted into an image that the view takes as a
 * floating paste, or it becomes a text object that is added and finished within the same press. On
 * the object path nothing stays in progress when the button comes up, so the release is passed on
 * to the selection tool. Moves only change the cursor.
 */
#include "drawing/tools/TextTool.h"

#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/dialogs/ToolSettingKeys.h"
#include "drawing/document/DrawDoc.h"
#include "drawing/document/EditView.h"
#include "drawing/objects/DrawText.h"
#include "drawing/properties/TextCharFormat.h"
#include "drawing/tools/ToolCursors.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/groups/MainSettings.h"
#include "utility/bitmap/BitmapBounds.h"
#include "utility/bitmap/TransparentBitmap.h"

#include <QCursor>
#include <QFontMetrics>
#include <QPainter>

#include <new>

namespace sketchkit {
namespace {

// Compared with the kTextOutput setting. Only kIntoRange and kAsPicture are tested for, so any
// other value acts as kToPageCorner.
enum Output { kToPageCorner = 0, kIntoRange = 1, kAsPicture = 2 };
// The longest face name a font takes.
constexpr int kFaceLength = 32;

}  // namespace

CTextTool::CTextTool() : CRectTool(kShapeText) {}

QImage CTextTool::TextPicture(const TextEntry& entry, QRgb colour) {
    if (entry.text.isEmpty()) {
        return {};
    }
    const QFont font = MakeCellFont(entry.format.face.left(kFaceLength),
                                    entry.format.heightTwips / kTwipsPerPoint, 0);
    const QRect measured =
        QFontMetrics(font).boundingRect(QRect(), Qt::AlignLeft | Qt::AlignTop, entry.text);
    // One spare column and row beyond the measured box; whatever stays empty is cut off further
    // down.
    QImage picture(measured.width() + 1, measured.height() + 1, QImage::Format_ARGB32);
    // QImage is null when it cannot be allocated, and a painter cannot draw on a null image.
    if (picture.isNull()) {
        return {};
    }
    picture.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the picture is read and replaced below.
        // Antialiasing is turned off because blended edge pixels would no longer equal `colour`,
        // the value handed to TransparentBitmap.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(font);
        painter.setPen(QColor::fromRgba(colour));
        painter.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignTop, entry.text);
    }
    platform::Rect inked{0, 0, picture.width(), picture.height()};
    // The copy is made only when the inked box is found and is smaller than the whole picture;
    // otherwise the picture keeps its measured size.
    if (handykit::GetBitmapRect(picture, inked) && inked.toQRect() != picture.rect()) {
        picture = picture.copy(inked.toQRect());
    }
    handykit::TransparentBitmap(picture, colour, false);
    return picture;
}

void CTextTool::OnLButtonDown(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnLButtonDown(view, flags, point);
    // Without a prompt, or after a cancel, the entry is empty and the press ends before the
    // document is touched.
    const std::optional<TextEntry> entry = m_prompt ? m_prompt(view) : std::nullopt;
    CDrawDoc* document = view.GetDocument();
    if (!entry || entry->text.isEmpty() || document == nullptr) {
        return;
    }
    if (GetTextParameters(kTextOutput) == kAsPicture) {
        if (document->GetCanvas(view.GetPageIndex()) == nullptr) {
            return;
        }
        const QImage picture = TextPicture(*entry, view.GetDrawObjProp().colour);
        // Any earlier action is finished before the paste starts, and also when the picture came
        // back null.
        view.ActionFinish(false, false);
        if (!picture.isNull()) {
            // The position is the picture's bottom left cell: a picture 10 rows high passes {0,
            // 9}.
            view.StartFloatingPaste(picture, {0, picture.height() - 1});
        }
        return;
    }
    placeText(view, *entry, view.ClientToDoc(point));
}

platform::Rect CTextTool::textBox(EditView& view, QPoint cell) const {
    const CDrawDoc& document = *view.GetDocument();
    // With no range object on the page this falls through to the page corner box.
    if (GetTextParameters(kTextOutput) == kIntoRange) {
        if (const CDrawObj* range =
                document.GetRangeObject(view.GetPageIndex(), view.GetAttachIndex())) {
            return range->GetRect().normalized();
        }
    }
    // Right and bottom are the page's size itself, so a press at (5, 3) on a page of 46 by 4 gives
    // {5, 3, 46, 4}.
    const QSize page = document.GetSize(view.GetPageIndex());
    return {cell.x(), cell.y(), page.width(), page.height()};
}

void CTextTool::placeText(EditView& view, const TextEntry& entry, QPoint cell) {
    std::unique_ptr<CDrawText> text;
    try {
        text = std::make_unique<CDrawText>(textBox(view, cell));
    } catch (const std::bad_alloc&) {
        // Nothing in the view has changed yet, so logging is enough here; the later handler must
        // also call Forget.
        LogToolError(__LINE__, u"CTextTool::OnLButtonDown err1."_qs);
        return;
    }
    InitObject(text.get(), view.GetDrawObjProp());
    text->SetText(entry.text);
    text->SetCharFormat(entry.format, &view);
    // Ends what was in progress before the new object is added. The second call, after
    // StartAdding, completes the adding, so the text does not wait for another click.
    view.ActionFinish(false, false);
    CDrawObj* placed = nullptr;
    try {
        placed = StartAdding(view, std::move(text), GetShapeActionId(kShapeText, false),
                             EmbedNewObjects());
    } catch (const std::bad_alloc&) {
        // `text` was moved into the call, so this function no longer owns the object here or
        // below.
        Forget();
        LogToolError(__LINE__, u"CTextTool::OnLButtonDown err2."_qs);
        return;
    }
    view.ActionFinish(false, false);
    Forget();
    view.GetDocument()->UpdateAllViews(nullptr, UpdateHint::Object, placed);
    ReleaseShape(view);
}

void CTextTool::OnLButtonUp(EditView& view, unsigned flags, QPoint point) {
    CSketchkit* selection = FindTool(kShapeSelect);
    if (selection == nullptr) {
        return;
    }
    // A release on the pressed cell is a click. The selection tool has not seen the press, so it
    // is given one first; after a drag it gets the release alone.
    if (point == m_downPoint) {
        selection->OnLButtonDown(view, flags, point);
    }
    selection->OnLButtonUp(view, flags, point);
}

void CTextTool::OnMouseMove(EditView& view, unsigned flags, QPoint point) {
    CSketchkit::OnMouseMove(view, flags, point);
    // While the right button is held, the cursor is left as the base handler set it.
    if ((flags & EditView::kRightButton) != 0) {
        return;
    }
    if (GetMainParameters(MainCursorDir) != 0) {
        SetDrawingCursor(view, point, kCursorCross);
    } else {
        view.SetToolCursor(QCursor(Qt::IBeamCursor));
    }
}

void CTextTool::OnEditProperties(EditView& view) {
    CTextDlg(view.GetDialogParent()).exec();
}

bool CTextTool::CanEditProperties(EditView& /*view*/) {
    return true;
}

bool CTextTool::CancelAction(EditView& view, bool all) {
    return CSketchkit::CancelAction(view, all);
}

void CTextTool::FinishAction(EditView& view) {
    CSketchkit::FinishAction(view);
}

}  // namespace sketchkit
