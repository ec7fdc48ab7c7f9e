#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRawFont>
#include <QString>

#include <array>
#include <optional>

namespace velmar {

// The glyphs of the texts `prefix` + " " + a number in one font, placed as
// QPainter::drawText places them from a baseline point at the origin. They
// are put together from the glyphs of the prefix and of the ten digits,
// shaped once: shaping a text costs more than drawing it, and every label
// shows numbers of its own. A font that moves a digit by its neighbour
// (kerning) or draws it with another glyph beside another has its texts
// shaped whole instead.
class NumberText {
public:
    NumberText(const QFont& font, const QString& prefix);

    // The runs of the prefix that every number shares; none when the
    // texts are shaped whole.
    const QList<QGlyphRun>& PrefixRuns() const;
    // The runs of the number, drawn after the prefix's: the whole text
    // when the texts are shaped whole.
    QList<QGlyphRun> NumberRuns(unsigned number) const;

private:
    // Where the digits go, as a probe of every pair of them after the
    // prefix placed them in the font's own face.
    struct DigitPlaces {
        QPointF first;  // the first digit of a number
        std::array<quint32, 10> glyphs{};
        std::array<qreal, 10> advances{};
    };
    struct Digits {
        QRawFont font;
        DigitPlaces places;
    };
    static const QList<QGlyphRun>& PrefixRunsOf(const QFont& font, const QString& prefix);
    // None when the font places or draws a digit by its neighbour.
    static const std::optional<DigitPlaces>& PlacesOf(const QFont& font, const QString& prefix);
    static std::optional<DigitPlaces> PlacesIn(const QGlyphRun& run, QStringView probe);

    QFont m_font;
    QString m_prefix;  // with the space before the number
    QList<QGlyphRun> m_prefixRuns;
    std::optional<Digits> m_digits;
};

}  // namespace velmar
