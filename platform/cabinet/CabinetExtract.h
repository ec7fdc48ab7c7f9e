#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

namespace platform {

// Takes the one member `member` (a plain file name, compared without case)
// out of the Microsoft cabinet `cabinet` into `folder`/`member`; no other
// member is written. The cabinet's header must give the member `size` bytes,
// which is checked before anything is written. False, with the reason in
// `problem`, when the file is no cabinet, lacks the member, holds it at
// another size or it cannot be written.
VEK_EXPORT bool ExtractCabinetMember(const QString& cabinet, const QString& member,
                                     std::uint32_t size, const QString& folder, QString& problem);

}  // namespace platform
