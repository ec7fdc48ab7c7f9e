#pragma once

#include "app/document/PatternDocumentFile.h"
#include "machinebase/StitchbedExports.h"
#include "platform/plugin/PluginLibrary.h"

#include <memory>
#include <optional>

// A document's machine: the plug-in that the document names, loaded from
// the program folder, and its machine type for the stored factory and
// machine. The machine type is freed by its own plug-in before the plug-in
// unloads.
namespace tarvex {

class MachineBinding {
public:
    // Nothing, after telling the user why, when the stored name is not one
    // the plug-in scan takes (then nothing is loaded), when the plug-in
    // cannot be loaded from `programFolder`, lacks its exports, or knows no
    // such factory, or when its machine type is of another kind than the
    // stored one. A stored machine that the factory lacks is replaced by the
    // factory's first, and the user is told so. Quietly, the caller tells the
    // user instead.
    enum class Report { Tell, Quiet };
    static std::unique_ptr<MachineBinding> Bind(const QString& programFolder,
                                                const StoredMachine& stored,
                                                Report report = Report::Tell);

    // Null once released.
    stitchbed::CStitchbedType* Machine() const { return m_machine.get(); }
    // Frees the machine type; the library stays loaded until the binding
    // goes.
    void ReleaseMachine() { m_machine.reset(); }
    // True when the machine type is not the one the document names.
    bool Replaced() const { return m_replaced; }

private:
    MachineBinding() = default;

    platform::PluginLibrary m_library;  // declared first: outlives the machine type
    stitchbed::MachineTypePtr m_machine{nullptr, nullptr};
    bool m_replaced = false;
};

}  // namespace tarvex
