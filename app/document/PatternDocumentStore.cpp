#include "app/document/PatternDocumentStore.h"

#include "platform/archive/Archive.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundFileWriter.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tarvex {
namespace {

platform::StorageFailure Failure(const std::exception& error) {
    return {QString::fromUtf8(error.what())};
}

}  // namespace

platform::StorageStatus PatternDocumentStore::Save(const QString& path, const QString& pluginFile,
                                                   stitchbed::CStitchbedType& machine,
                                                   DocumentParts& parts) {
    platform::ArchiveWriter archive;
    try {
        PatternDocumentFile::Write(archive, pluginFile, machine, parts);
    } catch (const std::exception& error) {
        return Failure(error);
    }
    std::vector<platform::CompoundStream> machineStreams = machine.GetDocumentStreams();
    std::vector<platform::CompoundStream> streams;
    streams.reserve(1 + machineStreams.size());
    streams.push_back({platform::kContentsStream.toString(), archive.data()});
    std::move(machineStreams.begin(), machineStreams.end(), std::back_inserter(streams));
    return platform::writeCompoundFile(path, streams);
}

platform::StorageResult<PatternDocumentFile::Outcome> PatternDocumentStore::Open(
    const QString& path, DocumentParts& parts) {
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::open(path, kMaxDocumentBytes);
    if (!file) {
        return platform::StorageFailure{file.error()};
    }
    platform::StorageResult<QByteArray> contents =
        file->readStream(platform::kContentsStream, kMaxDocumentBytes);
    if (!contents) {
        return platform::StorageFailure{contents.error()};
    }
    platform::ArchiveReader archive(std::move(*contents));
    const auto stream = [&file](QStringView name) -> std::optional<QByteArray> {
        if (!file->streamNames().contains(name)) {
            return std::nullopt;
        }
        platform::StorageResult<QByteArray> bytes = file->readStream(name, kMaxDocumentBytes);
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
        platform::CompoundFileReader::open(path, kMaxDocumentBytes);
    if (!file || !file->streamNames().contains(platform::kContentsStream)) {
        return {};
    }
    width = height = colours = 0;
    return {};
}

}  // namespace tarvex
