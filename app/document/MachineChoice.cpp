/*
 * Keeps the machine choice for new patterns in the profile's "Machine" section, and the choice not
 * to be asked again in the main parameter MainSelect. Reading it back asks that parameter first,
 * then re-roots the stored path and checks the file there. When the check fails, the parameter is
 * cleared.
 */
#include "app/document/MachineChoice.h"

#include "app/document/ApplicationProfile.h"
#include "app/document/MachinePluginScan.h"
#include "platform/codepage/CodePage.h"
#include "settings/groups/FactoryNames.h"
#include "settings/groups/MainSettings.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace tarvex {
namespace {

const QString kSection = QStringLiteral("Machine");
const QString kName = QStringLiteral("MachineName");
const QString kPath = QStringLiteral("MachinePath");
const QString kType = QStringLiteral("MachineType");
const QString kFactory = QStringLiteral("Factory");
// The suite's own factory: a profile that never named one belongs to it.
const QString kOwnFactory = QStringLiteral("morvalt");

// A stored path that the re-rooting left elsewhere (no folder, or the root
// folder) would load a library from outside the program folder.
bool IsMachinePluginOf(const QString& programFolder, const QString& path) {
    const QFileInfo file(path);
    // A relative path is resolved against the current directory before the folders are compared.
    return file.absoluteDir() == QDir(programFolder) && NamesMachineKind(file.fileName()) &&
           file.isFile();
}

}  // namespace

QString RerootMachinePath(const QString& path, const QString& programFolder) {
    // Both separators count, since the path may come from Windows: "C:\Suite\velmar.so" has its
    // last one at 8, and with the folder "/opt/suite" it becomes "/opt/suite/velmar.so".
    const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // This is -1 for a bare file name and 0 when the one separator is the first character.
    if (separator <= 0) {
        return path;
    }
    return QDir(programFolder).filePath(path.mid(separator + 1));
}

QString MachineFactory(ApplicationProfile& profile) {
    const QString stored = profile.GetProfileString(kSection, kFactory, {});
    QString latin = stored.isEmpty() ? kOwnFactory : stored;
    prefsmith::GetFactoryEngName(latin);
    // GetFactoryEngName works on `latin` in place. A stored name that differs from it at most in
    // case is returned as stored, without a write to the profile; an empty one differs from the
    // suite's own factory and gets written.
    if (latin.compare(stored, Qt::CaseInsensitive) == 0) {
        return stored;
    }
    profile.WriteProfileString(kSection, kFactory, latin);
    return latin;
}

bool UsesStoredMachineChoice() {
    return GetMainParameters(MainSelect) != 0;
}

QString LastMachineName(const ApplicationProfile& profile) {
    return profile.GetProfileString(kSection, kName, {});
}

std::optional<MachineChoice> StoredMachineChoice(ApplicationProfile& profile,
                                                 const QString& programFolder) {
    if (!UsesStoredMachineChoice()) {
        return std::nullopt;
    }
    const QString path =
        RerootMachinePath(profile.GetProfileString(kSection, kPath, {}), programFolder);
    if (!IsMachinePluginOf(programFolder, path)) {
        // The name and path stay in the profile, so LastMachineName can still offer that machine.
        SetMainParameters(MainSelect, 0);
        return std::nullopt;
    }
    return MachineChoice{.path = path,
                         .name = LastMachineName(profile),
                         .type = profile.GetProfileInt(kSection, kType, 0)};
}

void StoreMachineChoice(ApplicationProfile& profile, const MachineChoice& choice,
                        bool dontAskAgain) {
    profile.WriteProfileString(kSection, kName, choice.name);
    profile.WriteProfileString(kSection, kPath, choice.path);
    profile.WriteProfileInt(kSection, kType, choice.type);
    SetMainParameters(MainSelect, dontAskAgain ? 1 : 0);
}

bool FileNameFitsMachine(const QString& path, int maxBytes) {
    // The limit counts encoded bytes, not characters, and just the last extension is dropped:
    // "a.b.VEK" is measured as "a.b".
    const std::optional<QByteArray> name = platform::encodeAnsi(QFileInfo(path).completeBaseName());
    return name && name->size() <= maxBytes;
}

}  // namespace tarvex
