#include "app/document/PatternDocumentStore.h"

#include "machinebase/DocumentLimits.h"
#include "machinebase/files/PatternFileSet.h"

#include "platform/archive/Archive.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"

#include <QFileInfo>

#include <iterator>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

platform::StorageFailure Failure(const std::exception& error) {
    return {QString::fromUtf8(error.what())};
}

// The streams of the document's compound file: "Contents" and the machine
// type's own.
using DocumentStreams = std::vector<platform::CompoundStream>;

platform::StorageResult<DocumentStreams> Streams(const QString& pluginFile,
                                                 stitchbed::CStitchbedType& machine,
                                                 DocumentParts& parts) {
    platform::ArchiveWriter archive;
    try {
        PatternDocumentFile::Write(archive, pluginFile, machine, parts);
    } catch (const std::exception& error) {
        return Failure(error);
    }
    std::vector<platform::CompoundStream> machineStreams = machine.GetDocumentStreams();
    DocumentStreams streams;
    streams.reserve(1 + machineStreams.size());
    streams.push_back({platform::kContentsStream.toString(), archive.data()});
    std::move(machineStreams.begin(), machineStreams.end(), std::back_inserter(streams));
    const qint64 bytes = std::accumulate(streams.begin(), streams.end(), qint64{0},
                                         [](qint64 sum, const platform::CompoundStream& stream) {
                                             return sum + stream.bytes.size();
                                         });
    if (const std::optional<QString> refusal =
            stitchbed::DocumentSizeRefusal(bytes, static_cast<qint64>(streams.size()))) {
        return platform::StorageFailure{*refusal};
    }
    return streams;
}

}  // namespace

platform::StorageStatus PatternDocumentStore::Save(const QString& path, const QString& pluginFile,
                                                   stitchbed::CStitchbedType& machine,
                                                   DocumentParts& parts) {
    const platform::StorageResult<DocumentStreams> streams = Streams(pluginFile, machine, parts);
    if (!streams) {
        return platform::StorageFailure{streams.error()};
    }
    return platform::writeCompoundFile(path, *streams);
}

platform::StorageStatus PatternDocumentStore::Save(stitchbed::PatternFileSet& files,
                                                   const QString& path, const QString& pluginFile,
                                                   stitchbed::CStitchbedType& machine,
                                                   DocumentParts& parts) {
    const platform::StorageResult<DocumentStreams> streams = Streams(pluginFile, machine, parts);
    if (!streams) {
        return platform::StorageFailure{streams.error()};
    }
    QString problem;
    const auto write = [&streams](QFileDevice& file, QString& reason) {
        return platform::writeCompoundFileInto(file, *streams, reason);
    };
    if (!files.write(path, write, problem)) {
        return platform::StorageFailure{QStringLiteral("cannot write %1: %2").arg(path, problem)};
    }
    return std::monostate{};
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
    const auto stream = [&file](QStringView name) -> std::optional<QByteArray> {
        if (!file->streamNames().contains(name)) {
            return std::nullopt;
        }
        platform::StorageResult<QByteArray> bytes = file->readStream(name, stitchbed::kMaxDocumentBytes);
        if (!bytes) {
            throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat,
                                         bytes.error().toStdString());
        }
        return std::move(*bytes);
    };
    try {
        return PatternDocumentFile::Read(archive, parts, stream);
    } catch (const std::exception& error) {
        return Failure(error);
    }
}

// No document version holds a preview, so nothing of the stream is read.
QImage PatternDocumentStore::ReadThumbnail(const QString& path, std::uint32_t& width,
                                           std::uint32_t& height, std::uint32_t& colours) {
    if (path.size() <= 4 || !path.endsWith(u".VEK"_qs, Qt::CaseInsensitive) ||
        !QFileInfo(path).isFile()) {
        return {};
    }
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, stitchbed::kMaxDocumentBytes);
    if (!file || !file->streamNames().contains(platform::kContentsStream)) {
        return {};
    }
    width = height = colours = 0;
    return {};
}

}  // namespace tarvex
