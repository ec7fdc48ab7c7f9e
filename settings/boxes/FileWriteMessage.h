#pragma once

#include "platform/support/Export.h"

#include <QByteArrayView>
#include <QString>

namespace prefsmith {

// How a failed write of a small file is told: the suite's "can not create
// file" with the file's path and the reason the system gave.

// Shows "can not create file", then `path` and `problem` on a line of
// their own, with the information icon.
VEK_EXPORT void MessageFileNotCreated(const QString& path, const QString& problem);

// Writes `bytes` over `path` through a temporary file, so that a failed
// write leaves an earlier file as it was; a failure is told as above and
// answers false.
VEK_EXPORT bool WriteFileOrTell(const QString& path, QByteArrayView bytes);

// The same for a file written without the user asking for it (a default
// kept for the next dialog): its failure is told once, and again only after
// a write of that file succeeded.
VEK_EXPORT bool WriteUnaskedFile(const QString& path, QByteArrayView bytes);

// Whether a failed unasked write of `path` is still to be told: true at the
// first failure, false at the ones after it until
// `ForgetUnaskedWriteFailure` (a write of it that succeeded).
VEK_EXPORT bool IsNewUnaskedWriteFailure(const QString& path);
VEK_EXPORT void ForgetUnaskedWriteFailure(const QString& path);

}  // namespace prefsmith
