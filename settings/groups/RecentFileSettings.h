#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringList>

namespace prefsmith {

// The recent picture files: the last sixteen picture files opened or exported,
// most recent first, kept in "Settings\BmpFiles" as File00 to File15.

// Puts `path` at the head of the list; nothing for an empty path.
VEK_EXPORT void SetBmpFile(const QString& path);
// Appends the entries that still name picture files, most recent first.
VEK_EXPORT void GetBmpFile(QStringList& files);

// A fixed table of folder keys of outside pattern systems, kept under a group
// name the caller chooses ("Settings\<group>").
VEK_EXPORT void GetChainStringParameters(const QString& group, int key, QString& value);
VEK_EXPORT void SetChainStringParameters(const QString& group, int key, const QString& value);

}  // namespace prefsmith
