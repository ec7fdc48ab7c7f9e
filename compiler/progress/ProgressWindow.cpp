#include "compiler/progress/ProgressWindow.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace compile {

namespace {

// The average width of a character, as dialog units measure it: half the
// rounded width of one letter of the alphabet in both cases.
int averageCharWidth(const QFontMetrics& metrics) {
    const int alphabet =
        metrics.horizontalAdvance(u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"_qs);
    return (alphabet / 26 + 1) / 2;
}

// The window is laid out in dialog units of its font: a quarter of the
// average character width across, an eighth of the character height down.
class DialogUnits {
public:
    explicit DialogUnits(const QFontMetrics& metrics)
        : m_across(averageCharWidth(metrics)), m_down(metrics.height()) {}

    QRect rect(int x, int y, int width, int height) const {
        return {across(x), down(y), across(width), down(height)};
    }

private:
    int across(int units) const { return units * m_across / 4; }
    int down(int units) const { return units * m_down / 8; }

    int m_across;
    int m_down;
};

}  // namespace

ProgressWindow::ProgressWindow(QWidget* owner)
    : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bar(new QProgressBar(this)),
      m_text(new QLabel(this)) {
    const DialogUnits units(fontMetrics());
    setFixedSize(units.rect(0, 0, 316, 78).size());
    m_bar->setGeometry(units.rect(43, 29, 238, 14));
    m_bar->setTextVisible(false);
    m_text->setGeometry(units.rect(101, 57, 124, 13));
    m_text->setAlignment(Qt::AlignCenter);

    const QRect area =
        owner != nullptr ? owner->window()->frameGeometry() : screen()->availableGeometry();
    move(area.center() - rect().center());
    show();
}

void ProgressWindow::showRange(int upper) {
    m_bar->setRange(0, upper);
    m_bar->setValue(0);
}

void ProgressWindow::showPosition(int position) {
    m_bar->setValue(position);
}

void ProgressWindow::showText(const QString& text) {
    m_text->setText(text);
}

}  // namespace compile
