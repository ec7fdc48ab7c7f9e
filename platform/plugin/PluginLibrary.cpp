/*
 * Turns a stored library name into a path inside one folder and holds the loader's handle for the
 * file found there. A name passes through pluginFileName, which refuses or rewrites it, then
 * pluginFilePath, which looks for it on disk, and then load, which opens it. Handle, path and
 * error text move together between objects, and a null handle means that nothing is loaded. A
 * failure leaves its reason in m_error, which load clears before it tries.
 */
#include "platform/plugin/PluginLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <utility>

namespace platform {
namespace {

// dlerror hands over the pending message and clears it, so it is read once and copied at once.
QString lastLoaderError(const QString& fallback) {
    const char* error = dlerror();
    return error != nullptr ? QString::fromLocal8Bit(error) : fallback;
}

}  // namespace

std::optional<QString> pluginFileName(const QString& storedName) {
    if (storedName.isEmpty() || storedName.contains(u'/') || storedName.contains(u'\\') ||
        storedName.contains(u"..")) {
        return std::nullopt;
    }
    const QString windowsSuffix = QStringLiteral(".dll");
    if (storedName.endsWith(windowsSuffix, Qt::CaseInsensitive)) {
        // "Probe.Dll" loses its last four characters and becomes "Probe.so"; the case of the base
        // name stays.
        return storedName.chopped(windowsSuffix.size()) + QStringLiteral(".so");
    }
    return storedName;
}

std::optional<QString> pluginFilePath(const QString& folder, const QString& storedName) {
    const std::optional<QString> fileName = pluginFileName(storedName);
    if (!fileName) {
        return std::nullopt;
    }
    const QDir files(folder);
    // An exact match wins without a scan. An empty folder is not scanned, because QDir would take
    // it for the current directory.
    if (!folder.isEmpty() && !QFileInfo::exists(files.filePath(*fileName))) {
        QStringList namesakes = files.entryList(QDir::Files | QDir::System | QDir::Hidden);
        namesakes.removeIf([&fileName](const QString& name) {
            return name.compare(*fileName, Qt::CaseInsensitive) != 0;
        });
        // With two namesakes neither is the one meant.
        if (namesakes.size() == 1) {
            return files.filePath(namesakes.front());
        }
    }
    // With no namesake or several, the path keeps the asked-for spelling, so a later load fails
    // with that name in its message.
    return files.filePath(*fileName);
}

PluginLibrary::~PluginLibrary() {
    unload();
}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)),
      m_path(std::exchange(other.m_path, {})),
      m_error(std::exchange(other.m_error, {})) {}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
    if (this != &other) {
        // The held library is closed first; overwriting m_handle would lose the only means of
        // closing it.
        unload();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::exchange(other.m_path, {});
        m_error = std::exchange(other.m_error, {});
    }
    return *this;
}

bool PluginLibrary::load(const QString& path) {
    unload();
    m_error.clear();
    const QString absolutePath = QFileInfo(path).absoluteFilePath();
    // Drops any message left by an earlier loader call, so that the one read below belongs to this
    // dlopen.
    dlerror();
    // The library stays mapped after unloading: texts and tables that its code
    // handed out (string literals among them) may outlive the handle.
    m_handle =
        dlopen(QFile::encodeName(absolutePath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (m_handle == nullptr) {
        m_error = lastLoaderError(QStringLiteral("cannot load %1").arg(absolutePath));
        return false;
    }
    m_path = absolutePath;
    return true;
}

bool PluginLibrary::loadFromFolder(const QString& folder, const QString& storedName) {
    const std::optional<QString> path = pluginFilePath(folder, storedName);
    if (!path) {
        // A refused name also drops the library held before, just as a failed load does.
        unload();
        m_error = QStringLiteral("\"%1\" is not a plain library file name").arg(storedName);
        return false;
    }
    if (folder.isEmpty()) {
        unload();
        m_error = QStringLiteral("no folder to load \"%1\" from").arg(storedName);
        return false;
    }
    return load(*path);
}

void PluginLibrary::unload() {
    if (m_handle != nullptr) {
        dlclose(m_handle);
        m_handle = nullptr;
        m_path.clear();
    }
}

void* PluginLibrary::resolveAddress(const char* name) const {
    if (m_handle == nullptr) {
        m_error = QStringLiteral("no library is loaded to find %1 in").arg(QLatin1String(name));
        return nullptr;
    }
    // Clears old messages for the same reason as in load. An export whose address is null counts
    // as missing and gets the fallback text.
    dlerror();
    void* address = dlsym(m_handle, name);
    if (address == nullptr) {
        m_error =
            lastLoaderError(QStringLiteral("%1 has no export %2").arg(m_path, QLatin1String(name)));
    }
    return address;
}

}  // namespace platform
