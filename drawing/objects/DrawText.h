#pragma once

#include "drawing/objects/DrawRect.h"

#include <QFont>
#include <QString>

namespace sketchkit {

// The font of texts drawn into cells: `face` at `points` points, a point
// being 96 / 72 cells, aliased; `style` bit 1 bold, 2 italic, 4 underline,
// 8 strikeout.
VEK_EXPORT QFont MakeCellFont(const QString& face, int points, int style);

// A text box: a string in the object's rectangle, in a rectangle, rounded
// rectangle or ellipse frame or in none. The rectangle kind follows the
// frame.
class VEK_EXPORT CDrawText : public CDrawRect {
public:
    enum Frame : int { kFrameRectangle = 0, kFrameRound = 1, kFrameEllipse = 2, kFrameNone = 3 };
    // The string format flag that keeps a text on one line.
    static constexpr int kNoWrap = 4096;

    // An object read from an archive starts from this one: no text.
    CDrawText();
    explicit CDrawText(const platform::Rect& position);
    ~CDrawText() override;

    // The rectangle's form, then the frame (32 bits), the text, the text
    // colour, the font name, and the font size, font style, trimming, format
    // flags and text alignment by their low bytes.
    void Serialize(platform::ArchiveWriter& archive) const override;
    void Serialize(platform::ArchiveReader& archive, CDrawDoc* document) override;

    // The eight box handles, and the corner handle in a rounded frame.
    int GetHandleCount() const override;
    QPoint GetHandle(int handle) const override;
    Qt::CursorShape GetHandleCursor(int handle) const override;
    // The frame, then the text in the fill colour, aliased, in the font
    // style of the Text settings.
    void Draw(QPainter& painter, QPoint offset = {}, bool gammaCorrection = false,
              bool noTracker = false) override;
    bool Intersects(const platform::Rect& cells) const override;
    // The corner handle sets the corner size; any other drag moves the box
    // as the base does and fits it to the text again.
    void MoveHandleTo(int handle, QPoint cell, bool square, EditView* view) override;
    std::unique_ptr<CDrawObj> Clone() const override;
    // "Properties": the text and its format; no undo step.
    void OnEditProperties(EditView& view) override;
    void CopyProperties(const CDrawObj* other) override;
    // Opaque `colour`.
    void SetTextColor(QRgb colour) override;
    QRgb GetTextColor() const override { return m_textColor; }
    // The face and the size in points (whole points of `format`'s twips).
    void SetCharFormat(const CharFormat& format, EditView* view) override;
    CharFormat GetCharFormat() const override;

    // Widens the box so the text fits with room for the frame; nothing
    // without a view of the document.
    void RecalcSize(EditView* view);
    // The text's size in cells, measured with the object's font and format
    // in its rectangle.
    QSize MeasureText() const;

    const QString& GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    int GetFrame() const { return m_frame; }
    // The rectangle kind becomes the frame too.
    void SetFrame(int frame);
    const QString& GetFontName() const { return m_fontName; }
    int GetFontSize() const { return m_fontSize; }
    int GetFormatFlags() const { return m_formatFlags; }
    int GetTextAlignment() const { return m_textAlignment; }
    void SetTextAlignment(int alignment) { m_textAlignment = alignment; }

private:
    // Qt's alignment and wrapping for the format flags and the alignment.
    int textFlags() const;
    void copyTextFields(const CDrawText& other);

    QString m_text;
    int m_alignment = 0;
    int m_frame = kFrameNone;
    // The font record that GetCharFormat reports; not archived.
    QString m_recordFace = QStringLiteral("Arial");
    int m_recordHeight = 12;
    int m_reserved = 0;
    QRgb m_textColor = qRgba(0, 0, 0, 255);
    QString m_fontName = QStringLiteral("Arial");
    int m_fontSize = 12;
    int m_fontStyle = 0;
    int m_trimming = 0;
    int m_formatFlags = kNoWrap;
    int m_textAlignment = 0;
};

}  // namespace sketchkit
