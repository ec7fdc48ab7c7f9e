#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace platform {

// Takes the one member `member` (a plain file name, compared without case)
// out of the Microsoft cabinet `cabinet` into `folder`/`member`; no other
// member is written. False, with the reason in `problem`, when the file is
// no cabinet, lacks the member or cannot be written.
VEK_EXPORT bool ExtractCabinetMember(const QString& cabinet, const QString& member,
                                     const QString& folder, QString& problem);

}  // namespace platform
