/*
 * Finds a named section of an ELF64 file through a callback that delivers ranges of bytes, so the
 * same code serves files and memory. section() loads the section table, then the name table, then
 * compares the names and fetches the content of the first match. Each of these fetches goes
 * through bytesAt, which holds the range against the file size before it calls the reader. An
 * ElfFile serves one lookup, because readSectionTable appends to m_sections.
 */
#include "utility/version/ElfSection.h"

#include <QtEndian>

#include <vector>

namespace handykit {

namespace {

constexpr std::uint64_t HeaderSize = 64;
constexpr std::uint64_t SectionHeaderSize = 64;
// 1 MiB. content() applies it to the name table as well, so a file with a larger one yields
// nothing.
constexpr std::uint64_t LargestSection = 1 << 20;

constexpr char ClassElf64 = 2;
constexpr char LittleEndian = 1;
constexpr char CurrentVersion = 1;

// The ELF type SHT_STRTAB, demanded of the section that the header names as its name table.
constexpr std::uint32_t SectionStringTable = 3;
constexpr std::uint32_t SectionWithoutContent = 8;  // SHT_NOBITS

// Field offsets in the file header and in a section header.
constexpr qsizetype ClassAt = 4;
constexpr qsizetype DataAt = 5;
constexpr qsizetype VersionAt = 6;
constexpr qsizetype SectionTableAt = 40;
constexpr qsizetype SectionHeaderSizeAt = 58;
constexpr qsizetype SectionCountAt = 60;
constexpr qsizetype NameTableIndexAt = 62;

constexpr qsizetype NameAt = 0;
constexpr qsizetype TypeAt = 4;
constexpr qsizetype OffsetAt = 24;
constexpr qsizetype SizeAt = 32;

// Checks no bounds: the caller makes sure that `at` and the size of T stay within `bytes`. The
// address need not be aligned.
template <typename T>
T fieldAt(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<T>(bytes.data() + at);
}

// The fields of a section header that the lookup uses, in the byte order of the host. `name` is an
// offset into the name table; `offset` and `size` are raw values from the file until content()
// checks them.
struct Section {
    std::uint32_t name = 0;
    std::uint32_t type = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// Holds the reader by reference, so the reader must outlive it; readElfSection uses it as a
// temporary within one expression.
class ElfFile {
public:
    ElfFile(const ElfByteReader& read, std::uint64_t fileSize) : m_read(read), m_size(fileSize) {}

    std::optional<QByteArray> section(std::string_view name) {
        if (!readSectionTable()) {
            return std::nullopt;
        }
        const Section& nameTable = m_sections[m_nameTableIndex];
        if (nameTable.type != SectionStringTable) {
            return std::nullopt;
        }
        const std::optional<QByteArray> names = content(nameTable);
        if (!names) {
            return std::nullopt;
        }
        for (const Section& candidate : m_sections) {
            // An entry without a readable name equals no name at all, not even the empty one. The
            // first match decides: if it has no content, a later section of the same name is not
            // tried.
            if (nameOf(candidate, *names) == name) {
                return candidate.type == SectionWithoutContent ? std::nullopt : content(candidate);
            }
        }
        return std::nullopt;
    }

private:
    bool readSectionTable() {
        // A file shorter than 64 bytes fails here, so the fixed offsets used below lie inside the
        // header.
        const std::optional<QByteArray> header = bytesAt(0, HeaderSize);
        if (!header ||
            !header->startsWith("\x7F"
                                "ELF") ||
            header->at(ClassAt) != ClassElf64 || header->at(DataAt) != LittleEndian ||
            header->at(VersionAt) != CurrentVersion) {
            return false;
        }
        const auto tableAt = fieldAt<std::uint64_t>(*header, SectionTableAt);
        const auto entrySize = fieldAt<std::uint16_t>(*header, SectionHeaderSizeAt);
        const auto count = fieldAt<std::uint16_t>(*header, SectionCountAt);
        m_nameTableIndex = fieldAt<std::uint16_t>(*header, NameTableIndexAt);
        // A count of 0 with a table means more sections than the header can
        // count; no file of ours has that many.
        if (entrySize != SectionHeaderSize || count == 0 || m_nameTableIndex == 0 ||
            m_nameTableIndex >= count) {
            return false;
        }
        // The 16-bit count keeps this below 4 MiB (65535 * 64 bytes); the limit of content() does
        // not apply to it.
        const std::optional<QByteArray> table = bytesAt(tableAt, count * SectionHeaderSize);
        if (!table) {
            return false;
        }
        m_sections.reserve(count);
        // bytesAt returned exactly `count` times 64 bytes, so each step finds a whole entry.
        for (qsizetype at = 0; at < table->size(); at += qsizetype{SectionHeaderSize}) {
            const QByteArrayView entry = QByteArrayView(*table).sliced(at, SectionHeaderSize);
            m_sections.push_back(
                {fieldAt<std::uint32_t>(entry, NameAt), fieldAt<std::uint32_t>(entry, TypeAt),
                 fieldAt<std::uint64_t>(entry, OffsetAt), fieldAt<std::uint64_t>(entry, SizeAt)});
        }
        return true;
    }

    std::optional<QByteArray> content(const Section& section) {
        if (section.size > LargestSection) {
            return std::nullopt;
        }
        return bytesAt(section.offset, section.size);
    }

    std::optional<QByteArray> bytesAt(std::uint64_t offset, std::uint64_t size) {
        // Subtracts instead of adding, so that nothing can overflow. In a file of 1000 bytes,
        // offset 900 with size 200 is refused because 200 > 100, and an offset near 2^64 fails the
        // first test.
        if (offset > m_size || size > m_size - offset) {
            return std::nullopt;
        }
        std::optional<QByteArray> bytes = m_read(offset, size);
        // A short read counts as a failure, since the callers index the bytes without looking at
        // their number.
        if (bytes && static_cast<std::uint64_t>(bytes->size()) != size) {
            return std::nullopt;
        }
        return bytes;
    }

    // A name that runs past the end of the table is no name.
    static std::optional<std::string_view> nameOf(const Section& section, const QByteArray& names) {
        if (section.name >= static_cast<std::uint64_t>(names.size())) {
            return std::nullopt;
        }
        const QByteArrayView rest = QByteArrayView(names).sliced(section.name);
        const qsizetype end = rest.indexOf('\0');
        if (end < 0) {
            return std::nullopt;
        }
        // The view points into `names`, which section() keeps until its loop is done.
        return std::string_view(rest.data(), static_cast<std::size_t>(end));
    }

    const ElfByteReader& m_read;
    const std::uint64_t m_size;
    std::vector<Section> m_sections;
    std::uint16_t m_nameTableIndex = 0;
};

}  // namespace

std::optional<QByteArray> readElfSection(const ElfByteReader& read, std::uint64_t fileSize,
                                         std::string_view name) {
    return ElfFile(read, fileSize).section(name);
}

std::optional<QByteArray> readElfSection(QByteArrayView image, std::string_view name) {
    const auto imageSize = static_cast<std::uint64_t>(image.size());
    // sliced() requires a range inside the image; bytesAt has checked it against `imageSize`
    // before this is called.
    const ElfByteReader read = [image](std::uint64_t offset,
                                       std::uint64_t size) -> std::optional<QByteArray> {
        return image.sliced(static_cast<qsizetype>(offset), static_cast<qsizetype>(size))
            .toByteArray();
    };
    return readElfSection(read, imageSize, name);
}

}  // namespace handykit
