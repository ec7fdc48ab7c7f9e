#include "platform/storage/CompoundFileReader.h"

#include "platform/support/RegularFile.h"

#include "platform/memory/LargeBlocks.h"
#include "platform/storage/GsfObjects.h"
#include "platform/support/ByteOrder.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>

#include <array>
#include <cstdint>
#include <span>
#include <variant>

namespace platform {

namespace {

using ErrorPtr = std::unique_ptr<GError, decltype(&g_error_free)>;

// Where libgsf finds the root's directory entry: the header's block shift and
// first directory block, that block at 512 + (block << shift), and in the
// entry the numbers of its left and right sibling entries.
constexpr std::size_t kHeaderSize = 512;
constexpr std::size_t kBlockShiftAt = 0x1E;
constexpr std::size_t kDirectoryStartAt = 0x30;
constexpr std::size_t kLeftSiblingAt = 0x44;
constexpr std::size_t kRightSiblingAt = 0x48;
constexpr unsigned kLargestBlockShift = 30;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;

// The bytes at `offset` of the input; false when it holds fewer.
bool readAt(GsfInput* input, std::uint64_t offset, std::span<std::uint8_t> bytes) {
    return offset + bytes.size() <= static_cast<std::uint64_t>(gsf_input_size(input)) &&
           !gsf_input_seek(input, static_cast<gsf_off_t>(offset), G_SEEK_SET) &&
           gsf_input_read(input, bytes.size(), bytes.data()) != nullptr;
}

// libgsf reads the siblings of the root's entry as entries without a parent
// and never frees them. The format gives the root no siblings, so a file
// whose root has some is refused before libgsf reads it. A file without a
// header, with blocks larger than libgsf takes or with its root entry
// outside the bytes is left to libgsf to refuse.
bool rootHasSiblings(GsfInput* input) {
    std::array<std::uint8_t, kHeaderSize> header{};
    if (!readAt(input, 0, header)) {
        return false;
    }
    const unsigned shift = loadLe16(header, kBlockShiftAt);
    if (shift > kLargestBlockShift) {
        return false;
    }
    const std::uint64_t root =
        kHeaderSize + (std::uint64_t{loadLe32(header, kDirectoryStartAt)} << shift);
    std::array<std::uint8_t, kRightSiblingAt + sizeof(std::uint32_t) - kLeftSiblingAt> siblings{};
    if (!readAt(input, root + kLeftSiblingAt, siblings)) {
        return false;
    }
    return loadLe32(siblings, 0) != kNoEntry ||
           loadLe32(siblings, kRightSiblingAt - kLeftSiblingAt) != kNoEntry;
}

// The regular file at `path`, open for libgsf to read from where it needs:
// the file is never read whole.
std::variant<gsf::ObjectPtr<GsfInput>, QString> openInput(const QString& path,
                                                          qint64 maxFileBytes) {
    QFile file;
    if (const std::optional<RegularFileFault> fault = openRegularFile(file, path)) {
        return describeRegularFileFault(*fault);
    }
    if (file.size() > maxFileBytes) {
        return describeRegularFileFault(RegularFileFault::TooLarge);
    }
    // A descriptor of its own, since the QFile closes the one it holds.
    gsf::StreamPtr stream = gsf::streamOver(file.handle(), "rb");
    if (!stream) {
        return describeRegularFileFault(RegularFileFault::Unreadable);
    }
    gsf::ObjectPtr<GsfInput> input(
        gsf_input_stdio_new_FILE(path.toUtf8().constData(), stream.get(), FALSE));
    if (!input) {
        return describeRegularFileFault(RegularFileFault::Unreadable);
    }
    // From here the input closes the stream.
    stream.release();
    return input;
}

}  // namespace

// The bytes in memory that the input reads (none when it reads a file), the
// input and the root storage over it, released in the reverse order.
struct CompoundFileReader::Parts {
    QByteArray bytes;
    gsf::ObjectPtr<GsfInput> input;
    gsf::ObjectPtr<GsfInfile> root;

    int childCount() const { return gsf_infile_num_children(root.get()); }

    QString childName(int index) const {
        return QString::fromUtf8(gsf_infile_name_by_index(root.get(), index));
    }

    // Empty when the child's blocks cannot be read.
    gsf::ObjectPtr<GsfInput> child(int index) const {
        return gsf::ObjectPtr<GsfInput>(gsf_infile_child_by_index(root.get(), index));
    }

    // The first child of that name; -1 for none.
    int indexOf(QStringView name) const {
        for (int index = 0; index < childCount(); ++index) {
            if (childName(index) == name) {
                return index;
            }
        }
        return -1;
    }

    // Every child of a compound file's storage is itself a compound-file
    // object, which has children only when it is a storage.
    static bool isStorage(GsfInput* child) {
        return gsf_infile_num_children(GSF_INFILE(child)) >= 0;
    }
};

CompoundFileReader::CompoundFileReader(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}
CompoundFileReader::CompoundFileReader(CompoundFileReader&&) noexcept = default;
CompoundFileReader& CompoundFileReader::operator=(CompoundFileReader&&) noexcept = default;
CompoundFileReader::~CompoundFileReader() = default;

StorageResult<CompoundFileReader> CompoundFileReader::open(const QString& path,
                                                           qint64 maxFileBytes) {
    const auto cannotRead = [&path](const QString& reason) {
        return StorageFailure{QStringLiteral("cannot read %1: %2").arg(path, reason)};
    };
    gsf::initialize();
    std::variant<gsf::ObjectPtr<GsfInput>, QString> input = openInput(path, maxFileBytes);
    auto* opened = std::get_if<gsf::ObjectPtr<GsfInput>>(&input);
    if (opened == nullptr) {
        return cannotRead(std::get<QString>(input));
    }
    auto parts = std::make_unique<Parts>();
    parts->input = std::move(*opened);
    StorageResult<CompoundFileReader> file = fromParts(std::move(parts));
    if (!file) {
        return cannotRead(file.error());
    }
    return file;
}

StorageResult<CompoundFileReader> CompoundFileReader::fromBytes(QByteArray bytes) {
    gsf::initialize();
    auto parts = std::make_unique<Parts>();
    parts->bytes = std::move(bytes);
    // The input reads the array in place: the parts keep it for as long.
    parts->input.reset(gsf_input_memory_new(
        reinterpret_cast<const guint8*>(parts->bytes.constData()), parts->bytes.size(), FALSE));
    return fromParts(std::move(parts));
}

StorageResult<CompoundFileReader> CompoundFileReader::fromParts(std::unique_ptr<Parts> parts) {
    if (rootHasSiblings(parts->input.get())) {
        return StorageFailure{
            QStringLiteral("the compound file is damaged: its root has siblings")};
    }
    GError* error = nullptr;
    parts->root.reset(gsf_infile_msole_new(parts->input.get(), &error));
    const ErrorPtr owned(error, &g_error_free);
    if (!parts->root) {
        const QString reason =
            owned ? QString::fromUtf8(owned->message) : QStringLiteral("unreadable");
        return StorageFailure{QStringLiteral("not a compound file (%1)").arg(reason)};
    }
    return CompoundFileReader(std::move(parts));
}

QStringList CompoundFileReader::streamNames() {
    QStringList names;
    for (int index = 0; index < m_parts->childCount(); ++index) {
        // A child that cannot be opened is a damaged stream: a storage has no
        // blocks of its own to read.
        const gsf::ObjectPtr<GsfInput> child = m_parts->child(index);
        if (!child || !Parts::isStorage(child.get())) {
            names.append(m_parts->childName(index));
        }
    }
    return names;
}

// The stream and what it reads through, kept for as long as the stream.
struct CompoundStreamInput::Source {
    std::shared_ptr<const CompoundFileReader::Parts> parts;
    gsf::ObjectPtr<GsfInput> stream;
};

CompoundStreamInput::CompoundStreamInput(std::unique_ptr<Source> source)
    : m_source(std::move(source)) {}
CompoundStreamInput::CompoundStreamInput(CompoundStreamInput&&) noexcept = default;
CompoundStreamInput& CompoundStreamInput::operator=(CompoundStreamInput&&) noexcept = default;
CompoundStreamInput::~CompoundStreamInput() = default;

qint64 CompoundStreamInput::size() const noexcept {
    return gsf_input_size(m_source->stream.get());
}

bool CompoundStreamInput::read(std::span<std::uint8_t> bytes) {
    GsfInput* stream = m_source->stream.get();
    return bytes.empty() || gsf_input_read(stream, bytes.size(), bytes.data()) != nullptr;
}

namespace {

QString damagedStream(QStringView name) {
    return QStringLiteral("the stream \"%1\" is damaged").arg(name);
}

}  // namespace

StorageResult<CompoundStreamInput> CompoundFileReader::openStream(QStringView name,
                                                                  qint64 maxBytes) {
    const int index = m_parts->indexOf(name);
    if (index < 0) {
        return StorageFailure{QStringLiteral("no stream \"%1\" in the compound file").arg(name)};
    }
    gsf::ObjectPtr<GsfInput> stream = m_parts->child(index);
    if (!stream) {
        return StorageFailure{damagedStream(name)};
    }
    if (Parts::isStorage(stream.get())) {
        return StorageFailure{QStringLiteral("\"%1\" is a storage, not a stream").arg(name)};
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size > maxBytes) {
        return StorageFailure{QStringLiteral("the stream \"%1\" holds %2 bytes, more than the %3 "
                                             "allowed")
                                  .arg(name)
                                  .arg(size)
                                  .arg(maxBytes)};
    }
    if (size < 0) {
        return StorageFailure{damagedStream(name)};
    }
    return CompoundStreamInput(std::make_unique<CompoundStreamInput::Source>(
        CompoundStreamInput::Source{.parts = m_parts, .stream = std::move(stream)}));
}

StorageResult<QByteArray> CompoundFileReader::readStream(QStringView name, qint64 maxBytes) {
    StorageResult<CompoundStreamInput> stream = openStream(name, maxBytes);
    if (!stream) {
        return StorageFailure{stream.error()};
    }
    QByteArray bytes(stream->size(), Qt::Uninitialized);
    // Before the first touch, so that the pages come in large.
    adviseHugePages(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (!stream->read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()),
                                static_cast<std::size_t>(bytes.size())))) {
        return StorageFailure{damagedStream(name)};
    }
    return bytes;
}

}  // namespace platform
