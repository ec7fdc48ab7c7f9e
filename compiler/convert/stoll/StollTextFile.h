#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

// Program and jacquard files are single-byte text, read whole.
namespace compile::stoll {

// The most bytes such a file may hold; a program runs to a few hundred
// kilobytes.
inline constexpr qint64 MaxStollFileBytes = qint64{2} << 20;

// The bytes of the regular file `path`, or of the one beside it whose name
// differs only in case; none when it cannot be read or is larger than
// MaxStollFileBytes.
VEK_EXPORT std::optional<QByteArray> ReadStollFile(const QString& path);

// The lines of the text in file order, without their line ends ("\n" or
// "\r\n"); none when there are more than `maxLines`.
VEK_EXPORT std::optional<std::vector<QString>> DecodeStollLines(QByteArrayView bytes,
                                                                std::size_t maxLines);

}  // namespace compile::stoll
