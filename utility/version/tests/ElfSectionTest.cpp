/*
 * Checks readElfSection on small images made in memory. buildElf lays out an image and records
 * where its section table begins, and sectionHeaderAt and patch use that position to change single
 * fields. The refusal test proves one intact image readable, then applies each kind of damage to a
 * copy of its own.
 */
#include "utility/version/ElfSection.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A small little-endian ELF64 image: header, the sections' contents, the name
// table, then the section table (the null section, the given sections, the
// name table last).
struct ElfImage {
    QByteArray bytes;
    qsizetype sectionTableAt = 0;

    // Index 0 is the null section, so the first section given to buildElf has index 1.
    qsizetype sectionHeaderAt(int index) const { return sectionTableAt + index * 64; }

    // Overwrites bytes that must exist already. The type T is spelled out at the calls because it
    // sets how many bytes are written.
    template <typename T>
    void patch(qsizetype at, T value) {
        qToLittleEndian(value, bytes.data() + at);
    }
};

ElfImage buildElf(const std::vector<std::pair<QByteArray, QByteArray>>& sections) {
    ElfImage image;
    image.bytes = QByteArray(64, '\0');
    // The explicit length keeps the NULs: offset 0 holds the empty name and offset 1 ".shstrtab".
    QByteArray names("\0.shstrtab\0", 11);
    struct Entry {
        std::uint32_t name, type;
        qsizetype offset, size;
    };
    std::vector<Entry> entries{{0, 0, 0, 0}};
    for (const auto& [name, content] : sections) {
        // Both sizes are taken before the appends below, so they are the places where the name and
        // the content will begin. The first section gets name offset 11 and file offset 64.
        entries.push_back(
            {static_cast<std::uint32_t>(names.size()), 1, image.bytes.size(), content.size()});
        names += name + '\0';
        image.bytes += content;
    }
    // Added after the loop, when `names` has its final size. It must be the last entry, since the
    // header's name table index is set to the count minus 1.
    entries.push_back({1, 3, image.bytes.size(), names.size()});
    image.bytes += names;
    image.sectionTableAt = image.bytes.size();
    image.bytes += QByteArray(static_cast<qsizetype>(entries.size()) * 64, '\0');

    // Replaces seven bytes by seven, so the offsets already recorded still hold.
    image.bytes.replace(0, 7,
                        QByteArray("\x7F"
                                   "ELF\x02\x01\x01"));
    // The header fields at 40, 58, 60 and 62 are the table's position, entry size, entry count and
    // name table index.
    image.patch<std::uint64_t>(40, static_cast<std::uint64_t>(image.sectionTableAt));
    image.patch<std::uint16_t>(58, 64);
    image.patch<std::uint16_t>(60, static_cast<std::uint16_t>(entries.size()));
    image.patch<std::uint16_t>(62, static_cast<std::uint16_t>(entries.size() - 1));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const qsizetype at = image.sectionHeaderAt(static_cast<int>(i));
        image.patch<std::uint32_t>(at, entries[i].name);
        image.patch<std::uint32_t>(at + 4, entries[i].type);
        image.patch<std::uint64_t>(at + 24, static_cast<std::uint64_t>(entries[i].offset));
        image.patch<std::uint64_t>(at + 32, static_cast<std::uint64_t>(entries[i].size));
    }
    return image;
}

// The length counts both NULs: 12 bytes for the name and 8 for the value.
const QByteArray Table(
    "FileVersion\0"
    "1.2.3.4\0",
    20);

}  // namespace

TEST(ElfSection, FindsTheNamedSectionAmongOthers) {
    const ElfImage image = buildElf({{".text", "code"}, {".vek_version", Table}, {".data", "x"}});
    EXPECT_EQ(handykit::readElfSection(image.bytes, ".vek_version"), Table);
    EXPECT_EQ(handykit::readElfSection(image.bytes, ".text"), QByteArray("code"));
    // A mere prefix of an existing name must not match.
    EXPECT_EQ(handykit::readElfSection(image.bytes, ".vek"), std::nullopt);
    EXPECT_EQ(handykit::readElfSection(image.bytes, ".bss"), std::nullopt);
}

// The image has three section entries, so a name table index of 3 is the first one past the table.
TEST(ElfSection, RefusesDamagedFiles) {
    // Section 1 is the wanted one, section 2 the name table.
    const struct {
        const char* name;
        void (*damage)(ElfImage&);
    } cases[] = {
        {"short header", [](ElfImage& e) { e.bytes.truncate(63); }},
        {"cut in the section table", [](ElfImage& e) { e.bytes.chop(1); }},
        {"no magic", [](ElfImage& e) { e.bytes[1] = 'X'; }},
        {"32-bit class", [](ElfImage& e) { e.bytes[4] = 1; }},
        {"big-endian", [](ElfImage& e) { e.bytes[5] = 2; }},
        {"section entry size", [](ElfImage& e) { e.patch<std::uint16_t>(58, 40); }},
        {"no sections", [](ElfImage& e) { e.patch<std::uint16_t>(60, 0); }},
        {"no name table", [](ElfImage& e) { e.patch<std::uint16_t>(62, 0); }},
        {"name table index past the table", [](ElfImage& e) { e.patch<std::uint16_t>(62, 3); }},
        {"section table past the end",
         [](ElfImage& e) { e.patch<std::uint64_t>(40, 0xFFFFFFFFFFFFFF00u); }},
        {"name table of another type",
         [](ElfImage& e) { e.patch<std::uint32_t>(e.sectionHeaderAt(2) + 4, 1); }},
        {"name past the name table",
         [](ElfImage& e) { e.patch<std::uint32_t>(e.sectionHeaderAt(1), 0xFFFF); }},
        {"name without terminator",
         [](ElfImage& e) {
             // The name table ends with the wanted name, so one byte less cuts off just that
             // name's terminator.
             const qsizetype sizeAt = e.sectionHeaderAt(2) + 32;
             e.patch<std::uint64_t>(
                 sizeAt, qFromLittleEndian<std::uint64_t>(e.bytes.constData() + sizeAt) - 1);
         }},
        {"content past the end",
         [](ElfImage& e) {
             // An offset equal to the file size leaves 0 bytes, so the 20 bytes of content no
             // longer fit.
             e.patch<std::uint64_t>(e.sectionHeaderAt(1) + 24,
                                    static_cast<std::uint64_t>(e.bytes.size()));
         }},
        {"content wrapping around",
         [](ElfImage& e) {
             // This offset plus the 20 bytes of content wraps around to 4, which a test of the sum
             // would let through.
             e.patch<std::uint64_t>(e.sectionHeaderAt(1) + 24, 0xFFFFFFFFFFFFFFF0u);
         }},
        {"section without content",
         [](ElfImage& e) { e.patch<std::uint32_t>(e.sectionHeaderAt(1) + 4, 8); }},
    };
    const ElfImage sound = buildElf({{".vek_version", Table}});
    // Without this, a reader that refused every image would pass all the cases below.
    ASSERT_EQ(handykit::readElfSection(sound.bytes, ".vek_version"), Table);
    for (const auto& test : cases) {
        ElfImage damaged = sound;
        test.damage(damaged);
        EXPECT_EQ(handykit::readElfSection(damaged.bytes, ".vek_version"), std::nullopt)
            << test.name;
    }
}
