/*
 * Fills a combo box with images and names and has a delegate draw the lines of its list. The line
 * size is worked out once in the constructor, from the first image, the names and the font of that
 * moment, and handed to the delegate, which returns it for each line.
 */
#include "settings/controls/IconCombo.h"

#include <QAbstractItemView>
#include <QIcon>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace prefsmith {

namespace {

constexpr int imageMargin = 3;
// Counted from the image's width, not its drawn edge: the image starts 3 in, so 3 of these 6
// remain as space before the name.
constexpr int nameGap = 6;

// Draws a line of the list as its image and name.
class IconLineDelegate : public QStyledItemDelegate {
public:
    IconLineDelegate(QSize image, QSize line, QObject* parent)
        : QStyledItemDelegate(parent), m_image(image), m_line(line) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        painter->save();
        painter->fillRect(option.rect,
                          option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        const QPixmap image = index.data(Qt::DecorationRole).value<QIcon>().pixmap(m_image);
        painter->drawPixmap(option.rect.topLeft() + QPoint(imageMargin, imageMargin), image);
        QRect name = option.rect;
        name.setLeft(option.rect.left() + m_image.width() + nameGap);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return m_line;
    }

private:
    QSize m_image;
    QSize m_line;
};

}  // namespace

IconCombo::IconCombo(const QList<QPixmap>& images, const QStringList& names, QWidget* parent)
    : QComboBox(parent) {
    const QSize image = images.isEmpty() ? QSize() : images.first().size();
    for (qsizetype index = 0; index < images.size(); ++index) {
        // An image without a name gets an empty one; names beyond the images add no line but still
        // count for the width.
        addItem(QIcon(images[index]), index < names.size() ? names[index] : QString());
    }
    setIconSize(image);
    // The view does not take ownership of a delegate, so the combo is its parent.
    view()->setItemDelegate(
        new IconLineDelegate(image, lineSize(image, names, fontMetrics()), this));
}

// An image of 32 by 16, a widest name of 50 and a font height of 14 give 50 + 3 + 38 = 91 across
// and max(14, 22) = 22 down.
QSize IconCombo::lineSize(QSize image, const QStringList& names, const QFontMetrics& metrics) {
    const int imagePart = image.width() + nameGap;
    const int imageHeight = image.height() + 2 * imageMargin;
    if (names.isEmpty()) {
        return {imagePart, imageHeight};
    }
    int widest = 0;
    for (const QString& name : names) {
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    return {widest + imageMargin + imagePart, std::max(metrics.height(), imageHeight)};
}

}  // namespace prefsmith
