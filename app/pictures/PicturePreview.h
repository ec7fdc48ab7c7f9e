#pragma once

#include <QImage>
#include <QWidget>

namespace tarvex {

// A sunken area that shows a picture at its own size in the middle when it
// fits both ways, else reduced to fit with its proportions kept.
class PicturePreview : public QWidget {
public:
    explicit PicturePreview(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    // Where the picture is drawn; empty without one.
    QRect PictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

}  // namespace tarvex
