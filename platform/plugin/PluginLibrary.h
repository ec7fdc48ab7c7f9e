#pragma once

#include "platform/support/Export.h"

#include "platform/plugin/ModuleHandle.h"

#include <QString>

#include <optional>
#include <type_traits>

namespace platform {

// The file that a library name stored in a document or in the settings loads.
// A name ending in ".dll" (in any case) loads the ".so" file of the same base
// name. No value when the name is not a plain file name (empty, or holding a
// path separator or ".."), so that a stored name can never reach outside the
// folder it is loaded from.
VEK_EXPORT std::optional<QString> pluginFileName(const QString& storedName);

// The path in `folder` of the file that a stored name loads: the file of the
// name pluginFileName gives, or else the one file of the folder whose name
// differs from it only in case, as documents name their library in any case
// ("VELMAR.DLL" loads "Velmar.so"). No value when the name is no plain file
// name.
VEK_EXPORT std::optional<QString> pluginFilePath(const QString& folder, const QString& storedName);

template <typename Fn>
concept FunctionPointer = std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>;

// One loaded plug-in library, unloaded with the object. Symbols of the library
// stay private to it (they never satisfy another library's references).
class VEK_EXPORT PluginLibrary {
public:
    PluginLibrary() = default;
    ~PluginLibrary();
    PluginLibrary(PluginLibrary&& other) noexcept;
    PluginLibrary& operator=(PluginLibrary&& other) noexcept;
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    // Loads the library file at `path` (made absolute: the loader's search
    // path is never consulted), unloading the one held before. False with
    // errorString() set when it cannot be loaded.
    bool load(const QString& path);
    // Loads the library that a stored name names, from `folder` and nowhere
    // else (see pluginFilePath).
    bool loadFromFolder(const QString& folder, const QString& storedName);
    void unload();

    bool isLoaded() const { return m_handle != nullptr; }
    // The absolute path the library was loaded from; empty when none is loaded.
    const QString& path() const { return m_path; }
    ModuleHandle module() const { return ModuleHandle(m_path); }
    // Why the last load or resolve failed.
    const QString& errorString() const { return m_error; }

    // The export `name` as a function of type Fn; nullptr (and errorString()
    // set) when the library has no such export or none is loaded.
    template <FunctionPointer Fn>
    Fn resolve(const char* name) const {
        return reinterpret_cast<Fn>(resolveAddress(name));
    }

private:
    void* resolveAddress(const char* name) const;

    void* m_handle = nullptr;
    QString m_path;
    mutable QString m_error;
};

}  // namespace platform
