/*
 * Writes and reads the archive of a pattern document as one run of fields without an index, so
 * Read must take them in the order in which Write puts them. The version near the start decides
 * which fields and tags to expect. Reading alternates with DocumentParts: the stored identity
 * binds the machine type, that reads its own sections, the views are built, and then the page
 * windows read their data. A file that does not fit is given up through failSectionRead.
 */
#include "app/document/PatternDocumentFile.h"

#include "machinebase/SectionReading.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/action/BaseActionPage.h"
#include "platform/archive/Archive.h"
#include "settings/boxes/Message.h"

#include <vector>

namespace tarvex {
namespace {

const QString kSource = QStringLiteral(".\\TarvexDoc");

// The first version that holds each field. A document of 0x102 has a machine type but no machine
// name or factory, so those keep the defaults of StoredMachine.
constexpr std::uint32_t kMachineTypeVersion = 0x101;
constexpr std::uint32_t kMachineNameVersion = 0x103;
constexpr std::uint32_t kFactoryVersion = 0x104;
constexpr std::uint32_t kPageNamesVersion = 0x101;
// Five words of four bytes, 20 bytes in all: Write fills them with zeros and Read skips them.
constexpr int kReservedWords = 5;

struct Tag {
    const char16_t* name;
    const char16_t* error;
};
constexpr Tag kStart{u"START", u"start section err."};
constexpr Tag kDoc{u"DOC", u"doc section err."};
constexpr Tag kMachine{u"MACHINE", u"machine section err."};
constexpr Tag kAction{u"ACTION", u"action section err."};
constexpr Tag kWork{u"WORK", u"work section err."};
constexpr Tag kPage{u"PAGE", u"page section err."};
constexpr Tag kEnd{u"END", u"end section err."};

bool Tagged(std::uint32_t version) {
    // Just the current version has tags. The limit moves with kDocumentVersion: if that is raised,
    // documents of 0x108 are read as untagged unless 0x108 is kept here.
    return version >= kDocumentVersion;
}

void WriteTag(platform::ArchiveWriter& archive, const Tag& tag) {
    archive.writeString(QStringView(tag.name));
}

// For an untagged version nothing is read, and the archive stays at the next field.
void ExpectTag(platform::ArchiveReader& archive, std::uint32_t version, const Tag& tag, int line) {
    if (Tagged(version)) {
        stitchbed::expectSectionTag(archive, QString::fromUtf16(tag.name), kSource, line,
                                    QString::fromUtf16(tag.error));
    }
}

// The windows of the machine's work pages, in list order. Reading needs one
// for every page, since a page's data can be read only by its window;
// writing leaves out a page without a window, which holds no data.
enum class Missing { Refuse, LeaveOut };

std::vector<std::pair<QString, stitchbed::CBaseActionPage*>> PageWindows(
    stitchbed::CStitchbedType& machine, DocumentParts& parts, Missing missing, int line) {
    std::vector<std::pair<QString, stitchbed::CBaseActionPage*>> windows;
    for (const stitchbed::tagPageParam& page : machine.GetWorkPageList()) {
        stitchbed::CBaseActionPage* window = parts.WorkPageWindow(page.strWorkName);
        // The window is found by the work name but paired with the page name, which is what the
        // file stores. The pointers are borrowed from `parts`.
        if (window != nullptr) {
            windows.emplace_back(page.strPageName, window);
        } else if (missing == Missing::Refuse) {
            stitchbed::failSectionRead(kSource, line, QStringLiteral("work page err."));
        }
    }
    return windows;
}

}  // namespace

void PatternDocumentFile::Write(platform::ArchiveWriter& archive, const QString& pluginFile,
                                stitchbed::CStitchbedType& machine, DocumentParts& parts) {
    // Gathered first because the page count goes into the file before the pages and must leave out
    // those without a window.
    const auto pages = PageWindows(machine, parts, Missing::LeaveOut, __LINE__);
    archive.writeString(pluginFile);
    archive.writeU32(kDocumentVersion);
    WriteTag(archive, kStart);
    archive.writeI32(machine.GetMachineType());
    for (int i = 0; i < kReservedWords; ++i) {
        archive.writeU32(0);
    }
    archive.writeString(machine.GetMachineName());
    archive.writeString(machine.GetFactoryName());
    archive.writeI32(machine.GetFactoryId());
    archive.writeI32(machine.GetMachineId());
    WriteTag(archive, kDoc);
    WriteTag(archive, kMachine);
    machine.Serialize(archive, kDocumentVersion, QString(), nullptr);
    WriteTag(archive, kAction);
    WriteTag(archive, kWork);
    archive.writeU32(static_cast<std::uint32_t>(pages.size()));
    for (const auto& [name, window] : pages) {
        WriteTag(archive, kPage);
        archive.writeString(name);
        window->Serialize(archive, kDocumentVersion);
    }
    WriteTag(archive, kEnd);
}

PatternDocumentFile::Outcome PatternDocumentFile::Read(
    platform::ArchiveReader& archive, DocumentParts& parts,
    const stitchbed::DocumentStreamSource& streams) {
    StoredMachine stored;
    stored.pluginFile = archive.readString();
    const std::uint32_t version = stored.version = archive.readU32();
    // Checked before anything else is read, as the layout depends on it. Version 0x109 is refused
    // with "version 0x109 err.".
    if (version > kDocumentVersion || version < kOldestDocumentVersion) {
        stitchbed::failSectionRead(kSource, __LINE__,
                                   QStringLiteral("version 0x%1 err.").arg(version, 0, 16));
    }
    ExpectTag(archive, version, kStart, __LINE__);
    if (version >= kMachineTypeVersion) {
        stored.machineType = archive.readI32();
        archive.skip(kReservedWords * 4);
    }
    // Asked before the machine is bound, so declining loads no plug-in.
    if (version < kDocumentVersion &&
        !prefsmith::MessageOkCancel(u"this docment version is too lower, open it?"_qs)) {
        stitchbed::failSectionRead(kSource, __LINE__, QStringLiteral("version declined."));
    }
    if (version >= kMachineNameVersion) {
        stored.machineName = archive.readString();
    }
    if (version >= kFactoryVersion) {
        stored.factoryName = archive.readString();
        stored.factoryId = archive.readI32();
        stored.machineId = archive.readI32();
    }
    // The fields so far can be read without the plug-in; what follows needs its machine type. The
    // pointer stays with `parts` and is not freed here.
    stitchbed::CStitchbedType* machine = parts.BindMachine(stored);
    if (machine == nullptr) {
        stitchbed::failSectionRead(kSource, __LINE__, QStringLiteral("InitMichine err."));
    }
    ExpectTag(archive, version, kDoc, __LINE__);
    ExpectTag(archive, version, kMachine, __LINE__);
    machine->Serialize(archive, version, QString(), nullptr);
    // The sections and streams are read before BuildViews, which makes the views and page windows
    // from a machine type that is already filled.
    machine->ReadDocumentStreams(streams);
    parts.BuildViews();
    ExpectTag(archive, version, kAction, __LINE__);

    if (version < kPageNamesVersion) {
        // Version 0x100 stores neither page count nor names: the data simply follows in the
        // machine's page list order. A page without a window would shift the rest, so it is
        // refused.
        for (const auto& [name, window] : PageWindows(*machine, parts, Missing::Refuse, __LINE__)) {
            window->Serialize(archive, version);
        }
    } else {
        ExpectTag(archive, version, kWork, __LINE__);
        const std::uint32_t count = archive.readU32();
        for (std::uint32_t page = 0; page < count; ++page) {
            ExpectTag(archive, version, kPage, __LINE__);
            QString name = archive.readString();
            // The file holds the page name, while windows are looked up by work name; GetWorkName
            // changes `name` in place.
            machine->GetWorkName(name);
            stitchbed::CBaseActionPage* window = parts.WorkPageWindow(name);
            // No length is stored with a page, so its data cannot be skipped when there is no
            // window to read it.
            if (window == nullptr) {
                stitchbed::failSectionRead(kSource, __LINE__, QStringLiteral("work page err."));
            }
            window->Serialize(archive, version);
        }
    }
    // Also shows that the last page's window read exactly as much as was written for it.
    ExpectTag(archive, version, kEnd, __LINE__);
    return version == kDocumentVersion ? Outcome::Read : Outcome::Converted;
}

}  // namespace tarvex
