/*
 * Turns the machine identity stored in a document into a live machine type. The steps build on
 * each other: check the library name, load it, resolve its exports, settle the factory, create the
 * machine type, then compare it with what was stored. A step that fails returns null and destroys
 * the half-built binding, its machine type before its library. A different machine name is no
 * failure: the binding is marked as replaced and still returned.
 */
#include "app/document/MachineBinding.h"

#include "app/document/MachinePluginScan.h"

#include "language/LanguageHelper.h"
#include "machinebase/StitchbedType.h"
#include "settings/boxes/Message.h"

namespace tarvex {

std::unique_ptr<MachineBinding> MachineBinding::Bind(const QString& programFolder,
                                                     const StoredMachine& stored, Report report) {
    const auto tell = [report](const QString& text) {
        if (report == Report::Tell) {
            prefsmith::Message(text, {}, prefsmith::MB_OK | prefsmith::MB_ICONWARNING);
        }
    };
    // Checked before loading: loading runs a library's initialisers.
    const std::optional<QString> path = MachinePluginPath(programFolder, stored.pluginFile);
    if (!path) {
        tell(CLanguageHelper::GetLangString(u"The library %1 is not a machine library of this "
                                            u"program."_qs)
                 .arg(stored.pluginFile));
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<MachineBinding> binding(new MachineBinding);
    platform::PluginLibrary& library = binding->m_library;
    if (!library.load(*path)) {
        // One arg call fills in both texts, so a "%2" inside the file name is not taken for a
        // place marker.
        tell(CLanguageHelper::GetLangString(u"The machine library %1 cannot be loaded:\n%2"_qs)
                 .arg(stored.pluginFile, library.errorString()));
        return nullptr;
    }
    const auto create = library.resolve<stitchbed::CreateStitchbedFn>(stitchbed::kCreateStitchbed);
    const auto create2 =
        library.resolve<stitchbed::CreateStitchbed2Fn>(stitchbed::kCreateStitchbed2);
    const auto free = library.resolve<stitchbed::FreeStitchbedFn>(stitchbed::kFreeStitchbed);
    // The three exports are required up front, although `create` is called just for a document
    // without a factory.
    if (create == nullptr || create2 == nullptr || free == nullptr) {
        tell(CLanguageHelper::GetLangString(u"The machine library %1 cannot be loaded:\n%2"_qs)
                 .arg(stored.pluginFile, library.errorString()));
        return nullptr;
    }
    // Documents from before the factory was stored belong to the plug-in's
    // own factory.
    QString factory = stored.factoryName;
    if (factory.isEmpty()) {
        // Made with an empty factory just to ask for its factory's name, and freed at the end of
        // this block, before the real machine type is created.
        const stitchbed::MachineTypePtr probe(create({}), free);
        factory = probe ? probe->GetFactoryName() : QString();
    }
    binding->m_machine = stitchbed::MachineTypePtr(create2(factory, stored.machineName), free);
    stitchbed::CStitchbedType* machine = binding->m_machine.get();
    // A negative factory id means that the plug-in does not know the factory. The message names
    // the factory asked for, which may be the probe's.
    if (machine == nullptr || machine->GetFactoryId() < 0) {
        tell(CLanguageHelper::GetLangString(u"The factory %1 of this pattern is not in the machine "
                                            u"database."_qs)
                 .arg(factory));
        return nullptr;
    }
    if (machine->GetMachineType() != stored.machineType) {
        tell(CLanguageHelper::GetLangString(
                 u"This pattern was made for another kind of machine (%1) than %2 drives."_qs)
                 .arg(stored.machineType)
                 .arg(stored.pluginFile));
        return nullptr;
    }
    // Documents older than 0x103 hold no machine name, so the machine that the plug-in picks is
    // taken without a message. Names that differ in case alone count as the same machine.
    const QString used = machine->GetMachineName();
    if (!stored.machineName.isEmpty() &&
        used.compare(stored.machineName, Qt::CaseInsensitive) != 0) {
        binding->m_replaced = true;
        tell(CLanguageHelper::GetLangString(u"The machine %1 of this pattern is not in the machine "
                                            u"database; the pattern opens with the machine %2."_qs)
                 .arg(stored.machineName, used));
    }
    return binding;
}

}  // namespace tarvex
