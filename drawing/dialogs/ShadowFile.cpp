/*
 * Turns the Shadow settings into the bytes of a pair file and back, and adds the file choice and
 * disk access around both. Saving and loading run through the same keys and take their names from
 * the settings group, so a pair is matched by name and not by its place in the file. Export and
 * import work on the stored settings, so a caller stores what it shows before exporting and loads
 * again after importing.
 */
#include "drawing/dialogs/ShadowFile.h"

#include "drawing/dialogs/ShadowOptions.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairFile.h"
#include "platform/archive/ValuePairs.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/groups/DrawingToolSettings.h"

#include <variant>

namespace sketchkit {
namespace {

const prefsmith::SchemeFileKind kShadowFiles{
    .filterName = u"SHS Files"_qs, .extension = u"SHS"_qs, .folderKey = 60};
// Thirty named values take about a kilobyte.
constexpr qint64 kLargestShadowFile = 1 << 16;

}  // namespace

QByteArray SaveShadowFile() {
    platform::ArchiveWriter pairs;
    for (int key = 0; key < ShadowOptions::kKeys; ++key) {
        QString name;
        int value = 0;
        // A key for which the settings give no pair is left out of the file.
        if (GetShadowParametersPair(key, name, value)) {
            platform::writeValuePair(pairs, name, value);
        }
    }
    platform::writeEndPair(pairs);
    return platform::ValuePairFileBytes(pairs);
}

bool LoadShadowFile(const QByteArray& file) {
    platform::ValuePairs pairs;
    // The whole file is parsed into `pairs` before the first setting is written, so a file that
    // fails to parse leaves no half-loaded mix.
    if (platform::ReadValuePairFile(file, pairs) != platform::PairFileStatus::Read) {
        return false;
    }
    for (int key = 0; key < ShadowOptions::kKeys; ++key) {
        QString name;
        int value = 0;
        if (!GetShadowParametersPair(key, name, value)) {
            continue;
        }
        if (const auto read = pairs.find(name); read != pairs.end() && read->second != value) {
            SetShadowParameters(key, read->second);
        }
    }
    return true;
}

bool ExportShadowSettings(QString& rememberedPath) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kShadowFiles, rememberedPath);
    if (path.isEmpty()) {
        return false;
    }
    return prefsmith::WriteFileOrTell(path, SaveShadowFile());
}

bool ImportShadowSettings(QString& rememberedPath) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kShadowFiles, rememberedPath);
    if (path.isEmpty()) {
        return false;
    }
    // The read is capped at 1 << 16 = 65536 bytes. A read fault is told to the user here, while a
    // cancelled choice above ends without a message.
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kLargestShadowFile);
    if (std::holds_alternative<platform::RegularFileFault>(file)) {
        prefsmith::Message(u"can not open file"_qs);
        return false;
    }
    // A file of another version or a broken one changes nothing, silently.
    return LoadShadowFile(std::get<QByteArray>(file));
}

}  // namespace sketchkit
