#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace tarvex {

// The size the about box takes when the movie gives none.
inline constexpr QSize kDefaultMovieSize{660, 370};

// The frame size of an uncompressed Flash movie from the bytes that follow
// its 8-byte header: the rectangle's field width n in the first byte's top 5
// bits, then Xmin, Xmax, Ymin and Ymax of n bits each from bit 5 on, read
// from the most significant bit of each byte. Xmax / 20 and Ymax / 20 (twips
// to pixels); the default size when the bytes are too few for the rectangle.
QSize ReadSwfFrameSize(const QByteArray& rectangle);

// The frame size of the Flash movie `path`: read from an "FWS" file; the
// default size for a compressed ("CWS") file, any other signature, a header
// cut short or a file that does not open.
QSize LoadSwfFrameSize(const QString& path);

}  // namespace tarvex
