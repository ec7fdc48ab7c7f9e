#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace prefsmith {

// The brand mode of the flat-machine type (Velmar key 1), kept as a marker
// file (platform/folders/BrandMarkerRule.h): 0, the suite's own mode, while a
// marker exists; 1, Brevane mode, while none does. The marker is written in
// the user's folder; one that an installation placed in the install folder
// counts too.
class VEK_EXPORT BrandMarker {
public:
    // Both folders end in '/'; an empty folder holds no marker.
    BrandMarker(const QString& userFolder, const QString& installFolder);
    // The running program's marker: in the per-user data folder or beside the
    // program's executable.
    static BrandMarker ofThisProgram();

    int mode() const;
    // 0 creates the marker in the user's folder unless one exists already; any
    // other value removes the markers of both folders. A marker that cannot be
    // removed is reported to the user and the journal, and keeps counting.
    void setMode(int mode) const;

private:
    bool isPresent() const;
    void create() const;
    static void remove(const QString& marker);

    QString m_userFolder;
    QString m_installFolder;
};

}  // namespace prefsmith
