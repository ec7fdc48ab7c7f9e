#pragma once

#include "platform/support/Export.h"

#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;
class QRect;

namespace prefsmith {

// A tooltip's icon, taken from the owner's image set, with a point, a range
// and a description that the owner stores here and reads back. The owner may
// hand its images for every hint: they are copied only when their key changes.
class VEK_EXPORT CCustomToolTipCtrl {
public:
    virtual ~CCustomToolTipCtrl() = default;

    // Copies `images` unless `key` is below 1 or the set of `key` is held already.
    void SetImages(int key, const std::vector<QPixmap>& images);
    void SetIcon(int icon) { m_nIcon = icon; }
    int GetIcon() const { return m_nIcon; }
    void SetPoint(const QPoint& point) { m_ptPoint = point; }
    QPoint& GetPoint() { return m_ptPoint; }
    void SetRange(const QSize& range) { m_szRange = range; }
    QSize& GetRange() { return m_szRange; }
    QString& GetDesrciption() { return m_strDescription; }
    const QString& GetDesrciption() const { return m_strDescription; }

    // A square of the tool-bar icon size, read on every call.
    virtual QSize GetIconSize() const;
    // False when no icon is set; true, drawing nothing, for an icon the
    // image set lacks.
    virtual bool OnDrawIcon(QPainter& painter, const QRect& rectImage) const;

    std::size_t imageCount() const { return m_images.size(); }

private:
    int m_nImagesKey = -1;
    int m_nIcon = -1;
    QPoint m_ptPoint{-1, -1};
    QSize m_szRange{0, 0};
    QString m_strDescription;
    std::vector<QPixmap> m_images;
};

}  // namespace prefsmith
