#pragma once

// What the fuzz targets of pattern documents share: boxes answered at once,
// and the document's "Contents" stream taken from the input.
#include "platform/presenter/MessagePresenter.h"
#include "platform/storage/CompoundFileReader.h"
#include "platform/storage/CompoundStream.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

namespace vekfuzz {

// Installed on first use; every box is answered at once and kept until the
// next clear().
inline platform::RecordingPresenter& quietPresenter() {
    static platform::RecordingPresenter* presenter = [] {
        auto installed = std::make_unique<platform::RecordingPresenter>();
        platform::RecordingPresenter* kept = installed.get();
        platform::installMessagePresenter(std::move(installed));
        return kept;
    }();
    return *presenter;
}

// The input's "Contents" stream when it is a compound file (of at most
// `maxContentsBytes`), else the input itself as a stream; none when the
// compound file cannot be read.
inline std::optional<QByteArray> documentContents(const std::uint8_t* data, std::size_t size,
                                                  qint64 maxContentsBytes) {
    QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!contents.startsWith("\xD0\xCF\x11\xE0")) {
        return contents;
    }
    platform::StorageResult<platform::CompoundFileReader> file =
        platform::CompoundFileReader::fromBytes(contents);
    if (!file) {
        return std::nullopt;
    }
    platform::StorageResult<QByteArray> stream =
        file->readStream(platform::kContentsStream, maxContentsBytes);
    if (!stream) {
        return std::nullopt;
    }
    return std::move(*stream);
}

}  // namespace vekfuzz
