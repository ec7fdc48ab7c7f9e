#include "platform/storage/CompoundFileReader.h"

#include "platform/support/RegularFile.h"

#include "platform/archive/ArchiveFile.h"
#include "platform/storage/GsfObjects.h"
#include "platform/support/ByteOrder.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>

#include <cstdint>
#include <span>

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

// libgsf reads the siblings of the root's entry as entries without a parent
// and never frees them. The format gives the root no siblings, so a file
// whose root has some is refused before libgsf reads it. A file without a
// header, with blocks larger than libgsf takes or with its root entry
// outside the bytes is left to libgsf to refuse.
bool rootHasSiblings(const QByteArray& bytes) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    if (data.size() < kHeaderSize) {
        return false;
    }
    const unsigned shift = loadLe16(data, kBlockShiftAt);
    if (shift > kLargestBlockShift) {
        return false;
    }
    const std::uint64_t root =
        kHeaderSize + (std::uint64_t{loadLe32(data, kDirectoryStartAt)} << shift);
    if (root + kRightSiblingAt + sizeof(std::uint32_t) > data.size()) {
        return false;
    }
    return loadLe32(data, root + kLeftSiblingAt) != kNoEntry ||
           loadLe32(data, root + kRightSiblingAt) != kNoEntry;
}

}  // namespace

// The file's bytes, the input that reads them and the root storage over that
// input, released in the reverse order.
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
    std::variant<QByteArray, RegularFileFault> bytes = readRegularFile(path, maxFileBytes);
    QByteArray* data = std::get_if<QByteArray>(&bytes);
    StorageResult<CompoundFileReader> file =
        data != nullptr
            ? fromBytes(std::move(*data))
            : StorageFailure{describeRegularFileFault(std::get<RegularFileFault>(bytes))};
    if (!file) {
        return StorageFailure{QStringLiteral("cannot read %1: %2").arg(path, file.error())};
    }
    return file;
}

StorageResult<CompoundFileReader> CompoundFileReader::fromBytes(QByteArray bytes) {
    if (rootHasSiblings(bytes)) {
        return StorageFailure{
            QStringLiteral("the compound file is damaged: its root has siblings")};
    }
    gsf::initialize();
    auto parts = std::make_unique<Parts>();
    parts->bytes = std::move(bytes);
    // The input reads the array in place: the parts keep it for as long.
    parts->input.reset(gsf_input_memory_new(
        reinterpret_cast<const guint8*>(parts->bytes.constData()), parts->bytes.size(), FALSE));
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

StorageResult<QByteArray> CompoundFileReader::readStream(QStringView name, qint64 maxBytes) {
    const int index = m_parts->indexOf(name);
    if (index < 0) {
        return StorageFailure{QStringLiteral("no stream \"%1\" in the compound file").arg(name)};
    }
    const gsf::ObjectPtr<GsfInput> stream = m_parts->child(index);
    const QString damaged = QStringLiteral("the stream \"%1\" is damaged").arg(name);
    if (!stream) {
        return StorageFailure{damaged};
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
        return StorageFailure{damaged};
    }
    QByteArray bytes(size, Qt::Uninitialized);
    if (size > 0 && gsf_input_read(stream.get(), static_cast<std::size_t>(size),
                                   reinterpret_cast<guint8*>(bytes.data())) == nullptr) {
        return StorageFailure{damaged};
    }
    return bytes;
}

}  // namespace platform
