#pragma once

#include "platform/support/Export.h"

#include <QString>

#include <cstdint>

namespace handykit {

// The MD5 digest of a file's content as 32 upper-case hexadecimal digits, and
// the low 32 bits of its size in `length`. False, both unchanged, when the
// file cannot be opened or ends early; a read error is also shown to the user.
VEK_EXPORT bool GetMD5(const QString& file, std::uint32_t& length, QString& digest);

}  // namespace handykit
