/*
 * Reduces a module to the canonical path of its file; a path at which no file exists gives a null
 * handle.
 */
#include "platform/plugin/ModuleHandle.h"

#include "platform/folders/Folders.h"

#include <QFileInfo>

namespace platform {

ModuleHandle::ModuleHandle(const QString& path) : m_path(QFileInfo(path).canonicalFilePath()) {}

ModuleHandle ModuleHandle::containing(const void* address) {
    return ModuleHandle(modulePath(address));
}

}  // namespace platform
