#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QString>

namespace sketchkit {

// Shadow setting files (.SHS): the settings file of pairs that names each
// stored Shadow key with its value.

// The file of the Shadow keys as the settings hold them now.
VEK_EXPORT QByteArray SaveShadowFile();
// Writes the value of every Shadow key that the file names and that differs
// from the settings; keys it does not name keep theirs. False, nothing
// written, for a file of another version, an empty one, or one shorter than
// it says or otherwise broken.
VEK_EXPORT bool LoadShadowFile(const QByteArray& file);

// The export and import of the dialog's "Scheme" menu: the file chosen in a
// dialog that proposes `rememberedPath` and starts in the folder of the last
// shadow file (Main string SHSPath). Export writes the settings as they are;
// false when nothing was written or read.
VEK_EXPORT bool ExportShadowSettings(QString& rememberedPath);
VEK_EXPORT bool ImportShadowSettings(QString& rememberedPath);

}  // namespace sketchkit
