#pragma once

#include "platform/support/Export.h"

#include "platform/registry/RegistryTree.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform {

// The registry file: a JSON document whose "keys" object has one member per key,
// named by the key's full path and holding the key's values by name, each as
// {"dword": 4294967295}, {"string": "text"} or {"binary": "<base64>"}. Keys that
// hold no values and have subkeys are implied by them and not listed.
VEK_EXPORT QByteArray serializeRegistry(const RegistryTree& tree);

// The tree that `bytes` hold; no value, with `problem` saying why, when they are
// not a registry file of this kind (any flaw makes the whole file unusable).
VEK_EXPORT std::optional<RegistryTree> parseRegistry(const QByteArray& bytes, QString* problem);

}  // namespace platform
