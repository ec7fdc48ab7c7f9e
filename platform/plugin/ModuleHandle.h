#pragma once

#include "platform/support/Export.h"

#include <QString>

namespace platform {

// Names a loaded module (program, shared library or plug-in) by its file.
// Two handles of one module compare equal however the module was reached.
class VEK_EXPORT ModuleHandle {
public:
    ModuleHandle() = default;
    explicit ModuleHandle(const QString& path);

    // The module whose mapped image holds `address`; null when none does.
    static ModuleHandle containing(const void* address);

    bool isNull() const { return m_path.isEmpty(); }
    // The module's file, with links resolved.
    const QString& path() const { return m_path; }

    bool operator==(const ModuleHandle&) const = default;

private:
    QString m_path;
};

}  // namespace platform
