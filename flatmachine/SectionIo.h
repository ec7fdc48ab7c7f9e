#pragma once

#include "platform/archive/Archive.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace velmar {

// The fields of a document section, listed once for both directions: the
// section's visit names its fields in stream order, the writer stores them
// and the reader fills them.
class SectionWriter {
public:
    explicit SectionWriter(platform::ArchiveWriter& archive) : m_archive(archive) {}

    void Int(std::int32_t& value) { m_archive.writeI32(value); }
    void Bytes(std::span<std::uint8_t> bytes) {
        m_archive.writeBytes(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    }

protected:
    platform::ArchiveWriter& m_archive;
};

class SectionReader {
public:
    explicit SectionReader(platform::ArchiveReader& archive) : m_archive(archive) {}

    void Int(std::int32_t& value) { value = m_archive.readI32(); }
    void Bytes(std::span<std::uint8_t> bytes) {
        const QByteArrayView read = m_archive.viewBytes(static_cast<qsizetype>(bytes.size()));
        std::copy(read.begin(), read.end(), bytes.begin());
    }

protected:
    platform::ArchiveReader& m_archive;
};

}  // namespace velmar
