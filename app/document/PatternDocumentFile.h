#pragma once

#include "machinebase/DocumentStreams.h"

#include <QString>

#include <cstdint>

namespace platform {
class ArchiveReader;
class ArchiveWriter;
}  // namespace platform

namespace stitchbed {
class CBaseActionPage;
class CStitchbedType;
}  // namespace stitchbed

// The archive of a pattern document (.VEK): the plug-in that made it, the
// version, the machine's identity, the machine type's own sections and the
// data of every work page, each part behind its tag.
namespace tarvex {

inline constexpr std::uint32_t kDocumentVersion = 0x108;
inline constexpr std::uint32_t kOldestDocumentVersion = 0x100;

// What a document names of its machine, read before the machine is bound.
struct StoredMachine {
    QString pluginFile;  // the plug-in library's base name and ".dll"
    std::uint32_t version = 0;
    std::int32_t machineType = 0;
    QString machineName;
    QString factoryName;
    std::int32_t factoryId = -1;
    std::int32_t machineId = -1;
};

// The document's side of the file: its machine type and the windows that
// the sections belong to.
class DocumentParts {
public:
    virtual ~DocumentParts() = default;

    // The machine type of the stored machine; nullptr refuses the file, and
    // the binding has told the user why.
    virtual stitchbed::CStitchbedType* BindMachine(const StoredMachine& stored) = 0;
    // The machine type's canvases have been read: the views and the work-page
    // windows are made now, before their data is read.
    virtual void BuildViews() = 0;
    // The window of the work page of that work name; nullptr when it has none.
    virtual stitchbed::CBaseActionPage* WorkPageWindow(const QString& workName) = 0;
};

class PatternDocumentFile {
public:
    // Writes the whole document at the current version; a work page without
    // a window has no data and is left out.
    static void Write(platform::ArchiveWriter& archive, const QString& pluginFile,
                      stitchbed::CStitchbedType& machine, DocumentParts& parts);

    enum class Outcome {
        Read,       // the current version
        Converted,  // an older version, read after the user agreed: now modified
    };
    // Reads a whole document, with the machine type's streams from `streams`.
    // Throws platform::ArchiveError for a file it cannot read, or that the
    // user declined to open; the reason is in the journal.
    static Outcome Read(
        platform::ArchiveReader& archive, DocumentParts& parts,
        const stitchbed::DocumentStreamSource& streams = stitchbed::NoDocumentStream);
};

}  // namespace tarvex
