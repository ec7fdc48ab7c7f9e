#pragma once

#include "drawing/document/DrawObj.h"
#include "drawing/tools/RectTool.h"
#include "platform/support/Export.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>

namespace sketchkit {

// What the user typed for the text tool: the text and its character format.
struct TextEntry {
    QString text;
    CharFormat format;
};

// Asks the user for a text at a press of the text tool; nothing when the
// user cancels.
using TextPrompt = std::function<std::optional<TextEntry>(EditView& view)>;

// A press asks for a text and places it, at once and as one undoable step,
// by Text setting "Output": as a text object from the press to the page's
// far corner (0), in the page's cell range (1), or as a picture pasted where
// the user clicks next (2). A release also reaches the selection tool.
class VEK_EXPORT CTextTool : public CRectTool {
public:
    CTextTool();

    void OnLButtonDown(EditView& view, unsigned flags, QPoint point) override;
    void OnLButtonUp(EditView& view, unsigned flags, QPoint point) override;
    // Only the cursor: the direction cursor, or the text cursor.
    void OnMouseMove(EditView& view, unsigned flags, QPoint point) override;
    // The text dialog, where the output is chosen.
    void OnEditProperties(EditView& view) override;
    bool CanEditProperties(EditView& view) override;
    bool CancelAction(EditView& view, bool all) override;
    void FinishAction(EditView& view) override;

    // Who asks for the text; without one a press places nothing.
    void SetTextPrompt(TextPrompt prompt) { m_prompt = std::move(prompt); }

    // `entry`'s text in `colour` on a clear picture cut to its inked cells,
    // every other pixel transparent; null for an empty text.
    static QImage TextPicture(const TextEntry& entry, QRgb colour);

private:
    // The text object's rectangle for the press at `cell`.
    platform::Rect textBox(EditView& view, QPoint cell) const;
    void placeText(EditView& view, const TextEntry& entry, QPoint cell);

    TextPrompt m_prompt;
};

}  // namespace sketchkit
