#include "flatmachine/simulation/NumberText.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage Blank() {
    QImage image(220, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The pixels of the put-together glyphs are those of the text drawn whole,
// for the label fonts, prefixes of both languages (the Chinese ones drawn
// partly with a fallback font) and numbers of every length.
TEST(NumberText, DrawsTheNumberAsTheWholeTextDraws) {
    const QPointF baseline(2, 15.5);
    for (const int points : {9, 7, 6, 5}) {
        QFont font;
        font.setStyleHint(QFont::SansSerif);
        font.setFamily(u"sans-serif"_qs);
        font.setPointSize(points);
        for (const QString& prefix :
             {u"Line:"_qs, u"Back Pat"_qs, u"\u884C:"_qs, u"\u524DPAT"_qs}) {
            const velmar::NumberText text(font, prefix);
            for (const unsigned number :
                 {0u, 1u, 7u, 10u, 11u, 47u, 100u, 1111u, 2024u, 9876u, 65535u, 4294967295u}) {
                QImage whole = Blank();
                QImage composed = Blank();
                {
                    QPainter painter(&whole);
                    painter.setFont(font);
                    painter.drawText(baseline, prefix + u' ' + QString::number(number));
                }
                {
                    QPainter painter(&composed);
                    for (const QGlyphRun& run : text.PrefixRuns() + text.NumberRuns(number)) {
                        painter.drawGlyphRun(baseline, run);
                    }
                }
                EXPECT_EQ(composed, whole)
                    << points << " points, " << prefix.toStdString() << " " << number;
            }
        }
    }
}

}  // namespace
