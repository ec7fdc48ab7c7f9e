#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QStringList>

#include <vector>

namespace velmar {

// A button that steps through a strip of images with a tooltip each: every
// click shows the next, back to the first after the last state.
class CYarnInOutButton : public QPushButton {
    Q_OBJECT

public:
    explicit CYarnInOutButton(QWidget* parent = nullptr);

    // The number of states that clicks cycle through.
    void SetMax(int count) { m_nCount = count; }
    // Shows state `index`; an index outside the states changes nothing.
    void SetIndex(int index);
    int GetIndex() const { return m_nIndex; }
    // Cuts `strip` into images of `size` x `size` pixels, left to right.
    void LoadImages(int size, const QImage& strip);
    void AddTips(const QString& tip, bool clearFirst);
    // Shows the image and the tip of the current state, or none where the
    // strip or the tips have none.
    void DrawImage();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_nIndex = 0;
    int m_nCount = 0;
    std::vector<QPixmap> m_images;
    QStringList m_tips;
};

}  // namespace velmar
