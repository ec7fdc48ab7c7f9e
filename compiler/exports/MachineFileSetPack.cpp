/*
 * Gathers the separate files of a machine file set into part buffers and builds one HCD file from
 * them. CNT and PAT are read first, then the optional members that are present. Everything that
 * looks inside a part (the thumbnail, the CNT marks and the header values) runs while the buffers
 * still hold plain bytes, and compression follows as the last step before the build.
 */
#include "compiler/exports/MachineFileSetPack.h"

#include "compiler/compression/PartCompression.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/hcd/HcdThumbnail.h"
#include "compiler/hcd/HcdWholeFile.h"
#include "compiler/records/MachineInfoFill.h"

#include <QFileInfo>

#include <array>
#include <cstddef>
#include <cstdint>

namespace compile {

namespace {

// Ties a file of the set to the buffer slot it is read into and the method it is packed with.
struct SetMember {
    const char16_t* suffix;
    std::size_t slot;
    std::uint16_t method;
};

constexpr SetMember Cnt{u".CNT", 0, MethodLzo};
constexpr SetMember Pat{u".PAT", 1, MethodLzo};

// The members besides CNT and PAT, in the order they are read. The work
// parameters stay plain: the build brings them to their block first.
constexpr std::array<SetMember, 13> OptionalMembers{{
    {u".PRM", 3, MethodLzo},
    {u".WOK", 2, MethodPlain},
    {u".YTX", 4, MethodLzo},
    {u".SET", 5, MethodLzo},
    {u".BMP", KnitImageSlot, MethodZlib},
    {u".INA", 7, MethodZlib},
    {u".JQD", 8, MethodZlib},
    {u".OPT", 9, MethodZlib},
    {u".YSY", 10, MethodZlib},
    {u".UWD", 11, MethodZlib},
    {u".1X1", 12, MethodZlib},
    {u".PXP", 15, MethodZlib},
    {u".SAV", 21, MethodLzo},
}};

QString memberPath(const QString& basePath, const SetMember& member) {
    return basePath + QString::fromUtf16(member.suffix);
}

bool readMember(const QString& basePath, const SetMember& member, tagHcdBufferInfo& parts) {
    return ReadWholeFile(memberPath(basePath, member), parts.parts[member.slot]);
}

// A member that is there is packed; an empty file has nothing to pack.
bool readPresentMember(const QString& basePath, const SetMember& member, tagHcdBufferInfo& parts) {
    const QFileInfo file(memberPath(basePath, member));
    // Only a missing name or a regular file of zero bytes is skipped. Anything else goes on to the
    // read, whose failure then fails the whole pack.
    if (!file.exists() || (file.isFile() && file.size() == 0)) {
        return true;
    }
    return readMember(basePath, member, parts);
}

// A plain member counts as done, with its buffer left as it was read.
bool compressMember(const SetMember& member, tagHcdBufferInfo& parts) {
    return member.method == MethodPlain || CompressBuffer(parts.parts[member.slot], member.method);
}

}  // namespace

bool PackMachineFileSet(const QString& basePath, tagMachineCompileInfo& info,
                        const tagBuildHcdInfo& build, int systems) {
    if (!QFileInfo::exists(memberPath(basePath, Cnt)) ||
        !QFileInfo::exists(memberPath(basePath, Pat))) {
        return false;
    }
    tagHcdBufferInfo parts;
    if (!readMember(basePath, Cnt, parts) || !readMember(basePath, Pat, parts)) {
        return false;
    }
    for (const SetMember& member : OptionalMembers) {
        if (!readPresentMember(basePath, member, parts)) {
            return false;
        }
        // The thumbnail is drawn from the picture's own bytes, so it has to be made before the
        // loop below packs them.
        if (member.slot == KnitImageSlot) {
            BuildThumbnail(parts.parts[KnitImageSlot], info.thumbnailWidth, info.thumbnailHeight,
                           parts.parts[ThumbnailSlot]);
        }
    }

    info.cntMarks = CntMarksOf(parts.parts[Cnt.slot].bytes());
    FillFromCntAndPatHeaders(info, parts);
    // Set after the fill, so that the caller's count is the one that stands.
    info.knittingSystems = static_cast<std::uint32_t>(systems);

    if (!compressMember(Cnt, parts) || !compressMember(Pat, parts)) {
        return false;
    }
    // Absent members come through here as well, with their slots still empty.
    for (const SetMember& member : OptionalMembers) {
        if (!compressMember(member, parts)) {
            return false;
        }
    }
    HcdBuildOptions options;
    options.info = build;
    options.presentOnly = true;
    return BuildHcdFile(basePath + u".HCD"_qs, parts, info, options) == HcdBuildStatus::Built;
}

}  // namespace compile
