/*
 * Decides which libraries of the program folder count as machine plug-ins and asks them for their
 * machines. The same file name test serves a name stored in a document and the scan of the folder,
 * so the two agree on what may be loaded. The scan goes on to load each match and drops those that
 * cannot serve the factory.
 */
#include "app/document/MachinePluginScan.h"

#include "machinebase/StitchbedType.h"

#include <QDir>
#include <QFileInfo>

#include <array>

namespace tarvex {
namespace {

const QString kLibrarySuffix = QStringLiteral(".so");

// Kept in lower case because NamesMachineKind lowers the file name first. The match is anywhere in
// the name, so "libVelmar2.so" passes.
constexpr std::array<QStringView, 6> kMachineKinds = {u"velmar",       u"gloves",    u"circular",
                                                      u"quiltedstock", u"silkstock", u"underwear"};

std::unique_ptr<MachinePluginEntry> probe(const QString& path, const QString& factory) {
    // The entry owns the library from the start, so each early return below also unloads it.
    auto entry = std::make_unique<MachinePluginEntry>();
    if (!entry->library.load(path)) {
        return nullptr;
    }
    const auto create =
        entry->library.resolve<stitchbed::CreateStitchbedFn>(stitchbed::kCreateStitchbed);
    const auto free = entry->library.resolve<stitchbed::FreeStitchbedFn>(stitchbed::kFreeStitchbed);
    if (create == nullptr || free == nullptr) {
        return nullptr;
    }
    // The library's own free function is the deleter, so the object is released by the library
    // that made it.
    entry->probe = stitchbed::MachineTypePtr(create(factory), free);
    if (!entry->probe || entry->probe->GetFactoryId() == -1) {
        return nullptr;
    }
    entry->probe->GetMachineNames(entry->names);
    if (entry->names.isEmpty()) {
        return nullptr;
    }
    entry->path = entry->library.path();
    return entry;
}

bool IsMachinePluginFile(const QString& fileName) {
    return fileName.endsWith(kLibrarySuffix) && NamesMachineKind(fileName);
}

}  // namespace

bool NamesMachineKind(const QString& fileName) {
    const QString lower = fileName.toLower();
    return std::any_of(kMachineKinds.begin(), kMachineKinds.end(),
                       [&lower](QStringView kind) { return lower.contains(kind); });
}

std::optional<QString> MachinePluginPath(const QString& programFolder, const QString& storedName) {
    if (programFolder.isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QString> path = platform::pluginFilePath(programFolder, storedName);
    // The test is on the file that the name resolves to, not on the stored name, which ends in
    // ".dll".
    if (!path || !IsMachinePluginFile(QFileInfo(*path).fileName())) {
        return std::nullopt;
    }
    return path;
}

std::vector<std::unique_ptr<MachinePluginEntry>> ScanMachinePlugins(const QString& programFolder,
                                                                    const QString& factory) {
    std::vector<std::unique_ptr<MachinePluginEntry>> entries;
    const QDir folder(programFolder);
    // Sorting by name here gives the result its order.
    const QStringList libraries = folder.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& fileName : libraries) {
        if (!IsMachinePluginFile(fileName)) {
            continue;
        }
        if (std::unique_ptr<MachinePluginEntry> entry = probe(folder.filePath(fileName), factory)) {
            // Moving the pointer leaves the entry, and with it the loaded library, where it is.
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

}  // namespace tarvex
