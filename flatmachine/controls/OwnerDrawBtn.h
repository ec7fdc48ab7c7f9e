#pragma once

#include <QPushButton>

#include <cstdint>

namespace velmar {

// A push button drawn by the plug-in itself: a square or round face with a
// 3-D edge, raised while unselected, sunken and filled with its colour while
// selected. A left click toggles the selection before the button reports the
// click, so the owner reads the new state in its click handler.
class COwnerDrawBtn : public QPushButton {
    Q_OBJECT

public:
    // `Shape` values; any other draws neither edge nor face, only the text.
    static constexpr int kSquare = 0;
    static constexpr int kRound = 1;

    explicit COwnerDrawBtn(QWidget* parent = nullptr);

    void SetSelected(bool selected);
    bool IsSelected() const { return m_bSelected; }
    void SetShape(int shape);
    int Shape() const { return m_nShape; }
    // The fill of a selected face, a Windows colour value (0x00BBGGRR).
    void SetColor(std::uint32_t color);
    std::uint32_t Color() const { return m_crColor; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawFace(QPainter& painter, const QRect& item) const;

    bool m_bSelected = false;
    int m_nShape = kSquare;
    std::uint32_t m_crColor = 0x0000FF;
};

}  // namespace velmar
