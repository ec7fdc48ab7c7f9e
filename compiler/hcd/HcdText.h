#pragma once

#include "platform/support/Export.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

// The text fields of the HCD header: each 16-bit cell holds one byte of the
// text in the suite's code page, in its low byte.
namespace compile {

// Writes `text` into `field`, zero-filled behind it. An empty text leaves the
// field as it was. A text longer than the field is cut at the last whole
// character that fits, so no half of a double-byte character is stored. A
// text with a character the code page lacks answers false and leaves the
// field as it was.
VEK_EXPORT bool WriteHcdText(std::span<std::uint16_t> field, QStringView text);

// The low bytes up to the first 0, converted back from the code page.
VEK_EXPORT QString ReadHcdText(std::span<const std::uint16_t> field);

}  // namespace compile
