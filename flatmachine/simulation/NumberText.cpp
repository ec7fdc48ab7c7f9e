/*
 * Makes glyph runs for a prefix followed by a number. The constructor fetches the shaped prefix
 * and the outcome of a probe that lays out the digits beside each other, both kept by font key and
 * prefix. When the probe finds one glyph and one advance for each digit, NumberRuns only adds up
 * advances and PrefixRuns gives the rest of the text. Otherwise m_digits stays empty, PrefixRuns
 * gives nothing and NumberRuns shapes the whole text, so that drawing both results shows the
 * prefix once either way.
 */
#include "flatmachine/simulation/NumberText.h"

#include "flatmachine/simulation/ProcessMemo.h"

#include <QTextLayout>

#include <charconv>
#include <utility>

namespace velmar {

namespace {

// Every ordered pair of digits once, so that a kerning pair among them shows;
// then each digit after a space, as the first digit of a number stands.
constexpr QStringView kDigitPairs =
    u"001020304050607080911213141516171819223242526272829334353637383944546474849556575859667686977"
    u"87988990";
constexpr QStringView kSpacedDigits = u" 0 1 2 3 4 5 6 7 8 9";

// No line width is set, so the one line takes the whole text and lineAt(0) is all there is to
// read.
void LayOutOneLine(QTextLayout& layout) {
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// The glyph runs of characters [from, from + length), placed from the line's baseline.
QList<QGlyphRun> FromBaseline(const QTextLayout& layout, int from, int length) {
    // The layout counts y from the top of the line, the callers from the baseline: with an ascent
    // of 12, a glyph at y 12 comes out at y 0.
    const qreal ascent = layout.lineAt(0).ascent();
    QList<QGlyphRun> runs = layout.glyphRuns(from, length);
    for (QGlyphRun& run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& position : positions) {
            position.ry() -= ascent;
        }
        run.setPositions(positions);
    }
    return runs;
}

// A value that all its uses must share: false once two differ.
template <typename T>
bool Agrees(std::optional<T>& kept, T value) {
    if (!kept) {
        kept = value;
    }
    return *kept == value;
}

}  // namespace

NumberText::NumberText(const QFont& font, const QString& prefix)
    : m_font(font), m_prefix(prefix + u' '), m_prefixRuns(PrefixRunsOf(m_font, m_prefix)) {
    if (const std::optional<DigitPlaces>& places = PlacesOf(m_font, m_prefix)) {
        m_digits = Digits{.font = QRawFont::fromFont(m_font), .places = *places};
    }
}

// Shaped once a process for each font and prefix, as every picture of the
// window draws its labels with the same few.
const QList<QGlyphRun>& NumberText::PrefixRunsOf(const QFont& font, const QString& prefix) {
    static ProcessMemo<std::pair<QString, QString>, QList<QGlyphRun>> shaped;
    return shaped.Get({font.key(), prefix}, [&] {
        QTextLayout layout(prefix, font);
        LayOutOneLine(layout);
        return FromBaseline(layout, 0, static_cast<int>(prefix.size()));
    });
}

// The probe is shaped once a process for each font and prefix: it costs
// more than all the numbers of a picture, and its answer never changes.
const std::optional<NumberText::DigitPlaces>& NumberText::PlacesOf(const QFont& font,
                                                                   const QString& prefix) {
    // An empty answer is kept as well, so a font that fails the probe is not probed again.
    static ProcessMemo<std::pair<QString, QString>, std::optional<DigitPlaces>> probed;
    return probed.Get({font.key(), prefix}, [&] {
        const QString probe = prefix + kDigitPairs.toString() + kSpacedDigits.toString();
        QTextLayout layout(probe, font);
        LayOutOneLine(layout);
        const auto start = static_cast<int>(prefix.size());
        const QList<QGlyphRun> runs =
            FromBaseline(layout, start, static_cast<int>(probe.size()) - start);
        std::optional<DigitPlaces> places;
        // A glyph index means something only in its own face, and the numbers are later drawn with
        // the font's own, so digits split over several runs or taken from another face are
        // refused.
        if (runs.size() == 1 && runs.front().rawFont() == QRawFont::fromFont(font)) {
            places = PlacesIn(runs.front(), QStringView(probe).mid(start));
        }
        return places;
    });
}

std::optional<NumberText::DigitPlaces> NumberText::PlacesIn(const QGlyphRun& run,
                                                            QStringView probe) {
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    // The loop below pairs glyph k with character k, which a ligature or a character of several
    // glyphs would break.
    if (glyphs.size() != probe.size() || positions.size() != probe.size()) {
        return std::nullopt;
    }
    std::array<std::optional<quint32>, 10> glyph;
    std::array<std::optional<qreal>, 10> advance;
    std::optional<qreal> baseline;
    std::optional<qreal> afterSpace;
    for (qsizetype k = 0; k < probe.size(); ++k) {
        const QPointF at = positions[k];
        if (!Agrees(baseline, at.y())) {
            return std::nullopt;
        }
        const bool last = k + 1 == probe.size();
        const bool nextIsDigit = !last && probe[k + 1].isDigit();
        const qreal step = last ? 0 : positions[k + 1].x() - at.x();
        if (probe[k] == u' ') {
            // Every digit must start equally far from the space, since `first` is measured with a
            // 0 and then used for whatever digit a number starts with.
            if (nextIsDigit && !Agrees(afterSpace, step)) {
                return std::nullopt;
            }
            continue;
        }
        const auto d = static_cast<std::size_t>(probe[k].unicode() - u'0');
        // A digit's step counts only when another digit follows, as inside a number; before a
        // space or at the end of the probe it is not an advance between digits. The glyph must
        // agree everywhere.
        if (!Agrees(glyph[d], glyphs[k]) || (nextIsDigit && !Agrees(advance[d], step))) {
            return std::nullopt;
        }
    }
    DigitPlaces digits{.first = positions.front()};
    for (std::size_t d = 0; d < 10; ++d) {
        if (!glyph[d] || !advance[d]) {
            return std::nullopt;
        }
        digits.glyphs[d] = *glyph[d];
        digits.advances[d] = *advance[d];
    }
    return digits;
}

const QList<QGlyphRun>& NumberText::PrefixRuns() const {
    static const QList<QGlyphRun> kNone;
    return m_digits ? m_prefixRuns : kNone;
}

QList<QGlyphRun> NumberText::NumberRuns(unsigned number) const {
    // An unsigned of 32 bits has at most 10 digits, so to_chars has room enough and its error is
    // not looked at.
    std::array<char, 16> text{};
    const char* end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    const auto length = static_cast<qsizetype>(end - text.data());
    if (!m_digits) {
        const QString whole = m_prefix + QLatin1StringView(text.data(), length);
        QTextLayout layout(whole, m_font);
        LayOutOneLine(layout);
        return FromBaseline(layout, 0, static_cast<int>(whole.size()));
    }
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(length);
    positions.reserve(length);
    const DigitPlaces& places = m_digits->places;
    // With `first` at x 30 and advances of 7, the number 42 gets its 4 at x 30 and its 2 at x 37.
    QPointF at = places.first;
    for (const char* c = text.data(); c != end; ++c) {
        const auto d = static_cast<std::size_t>(*c - '0');
        glyphs.append(places.glyphs[d]);
        positions.append(at);
        at.rx() += places.advances[d];
    }
    QGlyphRun run;
    run.setRawFont(m_digits->font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return {std::move(run)};
}

}  // namespace velmar
