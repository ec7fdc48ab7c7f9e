#pragma once

#include "machinebase/StitchbedExports.h"
#include "machinebase/StitchbedType.h"
#include "platform/plugin/PluginLibrary.h"

#include <QString>

namespace vektest {

// The three exports of one loaded machine plug-in, as the editor binds them.
class MachinePlugin {
public:
    // Loads the plug-in stored as `storedName` from `folder`; whether it gave all three exports.
    bool load(const QString& folder, const QString& storedName) {
        if (!m_library.loadFromFolder(folder, storedName)) {
            return false;
        }
        m_create = m_library.resolve<stitchbed::CreateStitchbedFn>(stitchbed::kCreateStitchbed);
        m_create2 = m_library.resolve<stitchbed::CreateStitchbed2Fn>(stitchbed::kCreateStitchbed2);
        m_free = m_library.resolve<stitchbed::FreeStitchbedFn>(stitchbed::kFreeStitchbed);
        return m_create != nullptr && m_create2 != nullptr && m_free != nullptr;
    }

    stitchbed::MachineTypePtr create(const QString& factory) const {
        return {m_create(factory), m_free};
    }
    stitchbed::MachineTypePtr create(const QString& factory, const QString& machine) const {
        return {m_create2(factory, machine), m_free};
    }
    stitchbed::FreeStitchbedFn freeFunction() const { return m_free; }
    const platform::PluginLibrary& library() const { return m_library; }

private:
    platform::PluginLibrary m_library;
    stitchbed::CreateStitchbedFn m_create = nullptr;
    stitchbed::CreateStitchbed2Fn m_create2 = nullptr;
    stitchbed::FreeStitchbedFn m_free = nullptr;
};

}  // namespace vektest
