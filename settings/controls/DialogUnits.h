#pragma once

#include <QFontMetrics>
#include <QSize>
#include <QString>

namespace prefsmith {

// A size given in dialog units of a font: quarters of the mean width of the
// Latin letters across, eighths of the line height down.
inline QSize dialogUnitSize(const QFontMetrics& metrics, int across, int down) {
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int letterWidth = (letters / 26 + 1) / 2;
    return {across * letterWidth / 4, down * metrics.height() / 8};
}

}  // namespace prefsmith
