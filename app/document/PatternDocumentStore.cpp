/*
 * Keeps a pattern document as a compound file, with the archive of PatternDocumentFile in the
 * contents stream and the machine type's own streams beside it. Both Save methods run through
 * SaveThrough and differ in the callback that puts the file in place. Open keeps the compound file
 * at hand while the archive is read, so that the machine type's streams can be fetched by name.
 * Exceptions from the archive are turned into a StorageFailure here, so callers check a result
 * instead.
 */
#include "app/document/PatternDocumentStore.h"

#include "machinebase/DocumentLimits.h"
#include "machinebase/StitchbedType.h"
#include "machinebase/files/PatternFileSet.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveFile.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"

#include <QFileInfo>

#include <functional>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

platform::StorageFailure Failure(const std::exception& error) {
    return {QString::fromUtf8(error.what())};
}

using stitchbed::PatternFileSet;

// Puts the file that `write` fills where a save's file goes; false with the
// reason in `problem`.
using PutFile = std::function<bool(const PatternFileSet::DeviceWriting& write, QString& problem)>;

// Writes the document's compound file, "Contents" and then the machine
// type's own streams, and has `put` put it in place. The archive goes to the
// file as it is written; a document too large for its file, or one that
// cannot be written, is refused before anything is put in place.
platform::StorageStatus SaveThrough(const PutFile& put, const QString& path,
                                    const QString& pluginFile, stitchbed::CStitchbedType& machine,
                                    DocumentParts& parts) {
    // Fetched before the archive is written, because their total size goes into the size check
    // made there.
    const std::vector<platform::CompoundStream> machineStreams = machine.GetDocumentStreams();
    const qint64 machineBytes =
        std::accumulate(machineStreams.begin(), machineStreams.end(), qint64{0},
                        [](qint64 sum, const platform::CompoundStream& stream) {
                            return sum + stream.bytes.size();
                        });
    // Why the document itself was refused, told as it stands.
    std::optional<QString> refused;
    // This runs later, from inside `put`, when the compound file is written. It captures locals by
    // reference, so it must not be kept beyond this call.
    const platform::ArchiveStream contents{
        platform::kContentsStream.toString(), [&](platform::ArchiveWriter& archive) {
            try {
                PatternDocumentFile::Write(archive, pluginFile, machine, parts);
            } catch (const std::exception& error) {
                // The exception stops here and becomes a false return, so the writer can end in
                // its usual way; the reason is kept for the check after `put`.
                refused = Failure(error).reason;
                return false;
            }
            // The archive's size is known just after it has been written. With an archive of 4000
            // bytes and two machine streams of 1000 and 500, the check gets 5500 bytes and 3
            // streams. An empty result means that the document fits.
            refused = stitchbed::DocumentSizeRefusal(
                archive.size() + machineBytes, 1 + static_cast<qint64>(machineStreams.size()));
            return !refused;
        }};
    QString problem;
    const bool written = put(
        [&](QIODevice& device, QString& reason) {
            return platform::writeCompoundFileInto(device, contents, machineStreams, reason);
        },
        problem);
    // Tested before `written`, since a refusal also makes `put` fail and would otherwise be
    // reported as a file that cannot be written.
    if (refused) {
        return platform::StorageFailure{*refused};
    }
    if (!written) {
        return platform::StorageFailure{QStringLiteral("cannot write %1: %2").arg(path, problem)};
    }
    return std::monostate{};
}

}  // namespace

platform::StorageStatus PatternDocumentStore::Save(const QString& path, const QString& pluginFile,
                                                   stitchbed::CStitchbedType& machine,
                                                   DocumentParts& parts) {
    // Replaces this one file by itself, in a single step, so a failed save leaves the earlier file
    // at `path`.
    const auto put = [&path](const PatternFileSet::DeviceWriting& write, QString& problem) {
        return platform::writeFileAtomicallyWith(path, write, &problem);
    };
    return SaveThrough(put, path, pluginFile, machine, parts);
}

platform::StorageStatus PatternDocumentStore::Save(stitchbed::PatternFileSet& files,
                                                   const QString& path, const QString& pluginFile,
                                                   stitchbed::CStitchbedType& machine,
                                                   DocumentParts& parts) {
    // Leaves it to the caller's file set how the file reaches `path`; the document is written and
    // checked as in the other Save.
    const auto put = [&files, &path](const PatternFileSet::DeviceWriting& write, QString& problem) {
        return files.write(path, write, problem);
    };
    return SaveThrough(put, path, pluginFile, machine, parts);
}

platform::StorageResult<PatternDocumentFile::Outcome> PatternDocumentStore::Open(
    const QString& path, DocumentParts& parts) {
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes);
    if (!file) {
        return platform::StorageFailure{file.error()};
    }
    platform::StorageResult<QByteArray> contents =
        file->readStream(platform::kContentsStream, stitchbed::kMaxDocumentBytes);
    if (!contents) {
        return platform::StorageFailure{contents.error()};
    }
    platform::ArchiveReader archive(std::move(*contents));
    // Read calls this for the machine type's streams, so `file` has to outlive that call.
    const auto stream = [&file](QStringView name) -> std::optional<QByteArray> {
        // No value means that the document has no such stream, which is different from one that
        // cannot be read.
        if (!file->streamNames().contains(name)) {
            return std::nullopt;
        }
        platform::StorageResult<QByteArray> bytes = file->readStream(name, stitchbed::kMaxDocumentBytes);
        if (!bytes) {
            // The return type has no place for a reason, so a stream that fails to read is thrown
            // through Read and caught below.
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         bytes.error().toStdString());
        }
        return std::move(*bytes);
    };
    try {
        return PatternDocumentFile::Read(archive, parts, stream);
    } catch (const std::exception& error) {
        // By now the machine may be bound and the views built, so after a failure `parts` can be
        // partly filled.
        return Failure(error);
    }
}

// No document version holds a preview, so nothing of the stream is read.
QImage PatternDocumentStore::ReadThumbnail(const QString& path, std::uint32_t& width,
                                           std::uint32_t& height, std::uint32_t& colours) {
    // The suffix has four characters, so a path must be longer: "a.VEK" passes, ".VEK" alone does
    // not.
    if (path.size() <= 4 || !path.endsWith(u".VEK"_qs, Qt::CaseInsensitive) ||
        !QFileInfo(path).isFile()) {
        return {};
    }
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes);
    if (!file || !file->streamNames().contains(platform::kContentsStream)) {
        return {};
    }
    // Zeroed just for a file that opens and has a contents stream. The earlier returns leave the
    // caller's three values untouched, although the image is null in both cases.
    width = height = colours = 0;
    return {};
}

}  // namespace tarvex
