#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace platform {

// The suite's single-byte code page is Windows code page 936 (GBK). Every
// conversion between our texts and such bytes goes through these two.

// Bytes that have no character become U+FFFD.
VEK_EXPORT QString decodeAnsi(QByteArrayView bytes);

// Empty when some character has no form in the code page: nothing is dropped
// or replaced silently.
VEK_EXPORT std::optional<QByteArray> encodeAnsi(QStringView text);

}  // namespace platform
