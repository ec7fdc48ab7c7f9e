/*
 * Keeps a list of recent picture files and a set of folder paths whose group name the caller
 * picks. Adding a file rewrites the whole list: SetBmpFile collects the usable entries through
 * GetBmpFile, moves the new path to the front and writes every slot again. The folder paths are
 * read and written one key at a time, through a group built for each call.
 */
#include "settings/groups/RecentFileSettings.h"

#include "settings/store/SettingsStore.h"
#include "utility/bitmap/FileKinds.h"

#include <array>

namespace prefsmith {

namespace {

constexpr int kRecentFiles = 16;

constexpr prefsmith::KeyName kRecentNames[] = {
    {0, u"File00"},  {1, u"File01"},  {2, u"File02"},  {3, u"File03"},
    {4, u"File04"},  {5, u"File05"},  {6, u"File06"},  {7, u"File07"},
    {8, u"File08"},  {9, u"File09"},  {10, u"File10"}, {11, u"File11"},
    {12, u"File12"}, {13, u"File13"}, {14, u"File14"}, {15, u"File15"},
};
// Each slot number is used as a key, so the count and the name table have to change together.
static_assert(std::size(kRecentNames) == kRecentFiles);

constexpr prefsmith::SettingsGroup kRecentFilesGroup{u"BmpFiles", u"BmpFiles", kRecentNames, {}};

// Exported canvases are 8-bit BMP files: they belong in the list too.
bool isPictureFile(const QString& path) {
    return handykit::IsImageFile(path) || handykit::IsBmpFile(path);
}

// The folders of the outside pattern system these keys point into.
#define VEK_OUTSIDE_FOLDER u"C:\\PatternSystem"

constexpr prefsmith::KeyName kChainNames[] = {
    {0, u"PatternPath"},
    {1, u"PatternCfgPath"},
    {2, u"SupperPatternPath"},
    {3, u"SupperPatternCfgPath"},
    {4, u"StitchCamsPatternPath"},
    {5, u"StitchCamsPatternCfgPath"},
    {6, u"SlzPath"},
    {7, u"GussetPath"},
    {8, u"MachineType"},
    {9, u"SokFilePath"},
    {10, u"ZdcFilePath"},
    {11, u"HmcFilePath"},
    {12, u"CoFilePath"},
    {13, u"CoBmpPath"},
    {14, u"DisoverPatternPath"},
    {15, u"DisoverPatternCfgPath"},
};

// The folder is a macro because only literals are joined to the text after them at compile time.
constexpr prefsmith::TextDefault kChainTexts[] = {
    {0, VEK_OUTSIDE_FOLDER u"\\L00\\Dis"},
    {1, VEK_OUTSIDE_FOLDER u"\\L00\\cfg\\dis"},
    {2, VEK_OUTSIDE_FOLDER u"\\L00\\Disover"},
    {3, VEK_OUTSIDE_FOLDER u"\\L00\\CFG\\Disover"},
    {4, VEK_OUTSIDE_FOLDER u"\\L00\\Distr"},
    {5, VEK_OUTSIDE_FOLDER u"\\L00\\cfg\\distr"},
    {6, VEK_OUTSIDE_FOLDER u"\\L00\\Slz"},
    {7, VEK_OUTSIDE_FOLDER u"\\L00\\Tas"},
    {8, u"0"},
    {9, u"C:\\"},
    {10, u"C:\\"},
    {11, u"C:\\"},
    {12, u"C:\\"},
    {13, u"C:\\"},
    {14, VEK_OUTSIDE_FOLDER u"\\TOP2\\Disover"},
    {15, VEK_OUTSIDE_FOLDER u"\\TOP2\\CFG\\Disover"},
};

#undef VEK_OUTSIDE_FOLDER

// The group under the caller's name; strings are not cached, so the name
// only has to live for the call.
prefsmith::SettingsGroup chainGroup(const QString& group) {
    // Two group names give two separate sets of values over the same defaults. No integer defaults
    // are given, and MachineType (key 8) is text like the rest.
    return {group, group, kChainNames, {}, kChainTexts};
}

}  // namespace

void GetBmpFile(QStringList& files) {
    for (int slot = 0; slot < kRecentFiles; ++slot) {
        const QString path = prefsmith::readString(kRecentFilesGroup, slot);
        // Gaps and entries that are not picture files are passed over here but stay stored until
        // the next SetBmpFile writes the list without them.
        if (!path.isEmpty() && isPictureFile(path)) {
            files.append(path);
        }
    }
}

void SetBmpFile(const QString& path) {
    if (path.isEmpty()) {
        return;
    }
    QStringList files;
    GetBmpFile(files);
    // Has to come before the prepend: removeOne takes out the first match, which would then be the
    // new entry. With A, B, C stored, adding C gives C, A, B.
    files.removeOne(path);
    files.prepend(path);
    // A full list has grown to seventeen here, and the oldest entry is left out. A shorter one
    // clears the remaining slots, or a path that moved up could also stay in its old slot.
    for (int slot = 0; slot < kRecentFiles; ++slot) {
        prefsmith::writeString(kRecentFilesGroup, slot,
                               slot < files.size() ? files[slot] : QString());
    }
}

void GetChainStringParameters(const QString& group, int key, QString& value) {
    // The temporary group lasts until the end of this statement, which covers the read.
    value = prefsmith::readString(chainGroup(group), key);
}

void SetChainStringParameters(const QString& group, int key, const QString& value) {
    prefsmith::writeString(chainGroup(group), key, value);
}

}  // namespace prefsmith
