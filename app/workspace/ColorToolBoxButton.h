#pragma once

#include "app/workspace/CustomToolBoxButton.h"

#include <QPoint>

namespace tarvex {

// A button of the colour palette: the colour's image in a square cell with
// its colour number on the line under it. A colour button latches; the
// current-colour button is always framed and takes no clicks; a placeholder
// under a spinner is never drawn.
class CColorToolBoxButton : public CCustomToolBoxButton {
    Q_OBJECT

public:
    // Style bits.
    static constexpr int kColourButton = 1;
    static constexpr int kDrawNumber = 2;
    static constexpr int kDrawImage = 4;
    static constexpr int kColourStyle = kColourButton | kDrawNumber | kDrawImage;
    static constexpr int kCurrentColourStyle = kDrawNumber | kDrawImage;
    static constexpr int kPlaceholderStyle = 0;

    explicit CColorToolBoxButton(QWidget* parent = nullptr);

    // The colour number shown; one outside 0 to 255 shows nothing.
    void SetColor(int colour);
    int GetColor() const { return m_colour; }
    int GetStyle() const { return m_style; }
    void SetStyle(int style);
    // Where in its cell the button draws.
    void SetOffset(QPoint offset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_style = kCurrentColourStyle;
    int m_colour = 0;
    QPoint m_offset;
};

}  // namespace tarvex
