#pragma once

#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The machine's work parameters in their three byte forms:
// - the work-parameter block: 2736 little-endian words (5472 bytes), the form
//   a machine file always carries;
// - the older layouts: the value, a first table of 512, 256 or 192 words and
//   five byte tables (1282, 770 or 642 bytes), as legacy files and pattern
//   documents hold them;
// - the sectioned form: a "PW" head and one section per table that is not
//   all zero.
// Buffers are plain byte vectors; readers never look past the bytes given.
namespace compile {

using WorkBytes = std::vector<std::uint8_t>;

// --- Work-parameter block -------------------------------------------------

inline constexpr std::size_t WorkBlockWords = 2736;
inline constexpr std::size_t WorkBlockBytes = 2 * WorkBlockWords;
inline constexpr std::size_t WorkValueWord = 2720;

struct WorkParamBlock {
    std::array<std::uint16_t, WorkBlockWords> words{};

    // Exactly WorkBlockBytes bytes; any other length is refused.
    VEK_EXPORT static std::optional<WorkParamBlock> FromBytes(std::span<const std::uint8_t> bytes);
    VEK_EXPORT WorkBytes ToBytes() const;

    friend bool operator==(const WorkParamBlock&, const WorkParamBlock&) = default;
};

// A table of the block that the sectioned form stores under `id`.
struct WorkSectionTable {
    std::uint32_t id;
    std::size_t firstWord;
    std::size_t wordCount;
};

inline constexpr std::array<WorkSectionTable, 13> WorkSectionTables{{
    {101, 0, 1024},
    {102, 1024, 32},
    {103, 1088, 32},
    {104, 1152, 32},
    {105, 1216, 32},
    {106, 1280, 32},
    {107, 1344, 32},
    {108, 1408, 256},
    {109, 1664, 128},
    {110, 1920, 64},
    {111, 2048, 16},
    {112, 2080, 32},
    {113, 2144, 32},
}};

// Writes the block's defaults into a block the caller has zeroed; words
// without a default keep what they hold.
VEK_EXPORT void InitWorkBlock(WorkParamBlock& block);

// --- Older layouts --------------------------------------------------------

inline constexpr std::size_t OlderTableWords = 512;
inline constexpr std::size_t OlderByteTableBytes = 32;
inline constexpr std::size_t OlderLastTableBytes = 128;
// The layout written is always the one with a first table of 512 words.
inline constexpr std::size_t OlderLayoutBytes = 1282;

// Block words that the older layout's four 32-byte tables and its 128-byte
// table fill, one byte per word.
inline constexpr std::array<std::size_t, 4> OlderByteTableWords{1024, 1088, 1152, 1344};
inline constexpr std::size_t OlderLastTableWord = 1408;

struct OlderWorkLayout {
    std::uint16_t value = 0;
    // In block word order: a shorter layout's first table is spread over
    // these 512 words, the words it does not reach left 0.
    std::array<std::uint16_t, OlderTableWords> firstTable{};
    std::array<std::array<std::uint8_t, OlderByteTableBytes>, 4> byteTables{};
    std::array<std::uint8_t, OlderLastTableBytes> lastTable{};

    friend bool operator==(const OlderWorkLayout&, const OlderWorkLayout&) = default;
};

// A layout with a first table of N words takes 2N + 258 bytes; a length
// fits it when both round up to the same multiple of 4. The layouts are
// tried for N = 512, 256, 192. Bytes missing at the end of a length that
// fits read as 0. Any other length is refused.
VEK_EXPORT std::optional<OlderWorkLayout> ReadOlderLayout(std::span<const std::uint8_t> bytes);
// The OlderLayoutBytes-byte layout.
VEK_EXPORT WorkBytes WriteOlderLayout(const OlderWorkLayout& layout);

// Fills the block from an older layout: the value (word 2721 becomes 0),
// words 0-1023 cleared and then the first table, the byte tables one byte
// per word. All other words keep what they held. False, and the block
// unchanged, when the length fits no older layout.
VEK_EXPORT bool WorkBlockFromOlder(WorkParamBlock& block, std::span<const std::uint8_t> bytes);

// A buffer that holds exactly one block is replaced by the older layout of
// 1282 bytes; a buffer of any other length is left as it is.
VEK_EXPORT void OlderFromWorkBlock(WorkBytes& buffer);

// --- Sectioned form -------------------------------------------------------

inline constexpr std::uint16_t SectionedMagic = 0x5750;  // the bytes 'P', 'W'
inline constexpr std::uint16_t SectionedVersion = 256;
inline constexpr std::size_t SectionedHeadBytes = 32;
inline constexpr std::size_t SectionHeadBytes = 8;

struct WorkSection {
    std::uint32_t id = 0;
    std::vector<std::uint16_t> values;

    friend bool operator==(const WorkSection&, const WorkSection&) = default;
};

struct SectionedWorkParams {
    std::uint16_t value = 0;
    std::vector<WorkSection> sections;
};

// True when the buffer begins with the sectioned form's magic word.
VEK_EXPORT bool IsSectioned(std::span<const std::uint8_t> bytes);

// Reads the head and as many sections as it counts, from byte 32 on. Refused
// when the buffer is shorter than the head, the magic or version differ, or
// a counted section does not lie wholly inside the buffer. The head's byte
// total is not checked; bytes after the last section are ignored.
VEK_EXPORT std::optional<SectionedWorkParams> ReadSectioned(std::span<const std::uint8_t> bytes);

// Writes the head constants with value 0 and counts 0.
VEK_EXPORT void InitSectionedHead(std::span<std::uint8_t, SectionedHeadBytes> head);

// Builds the sectioned form of all 13 tables of the block into `sectioned`,
// unless `sectioned` already holds the sectioned form.
VEK_EXPORT void SectionedFromWorkBlock(const WorkParamBlock& block, WorkBytes& sectioned);

// Builds the sectioned form of a 1282-byte older layout (sections 101-104,
// 107 and 108), unless `sectioned` already holds the sectioned form. Nothing
// happens for an `older` of another length.
VEK_EXPORT void SectionedFromOlder(std::span<const std::uint8_t> older, WorkBytes& sectioned);

// --- Buffers --------------------------------------------------------------

VEK_EXPORT void AppendBytes(WorkBytes& buffer, std::span<const std::uint8_t> bytes);

// The buffer then holds `count` bytes copied from `source`, or zeros when no
// source is given. A source must hold at least `count` bytes; when it holds
// fewer the buffer takes them and is zero-filled to `count`.
VEK_EXPORT void SetBufferBytes(WorkBytes& buffer, std::size_t count,
                               std::optional<std::span<const std::uint8_t>> source = std::nullopt);

// Brings a buffer to the block. False when it is empty or its length fits
// neither the block nor an older layout (it is then left as it is). An
// older layout fills a block of defaults.
VEK_EXPORT bool NormaliseWorkBuffer(WorkBytes& buffer);

// Brings a buffer to the sectioned form. False when it is empty or holds
// none of the three forms (it is then left as it is). An older layout is
// first placed in a zeroed block, so the form carries only its tables.
VEK_EXPORT bool NormaliseSectionedBuffer(WorkBytes& buffer);

// --- Work parameters handed out -------------------------------------------

inline constexpr std::size_t WorkParamDataBytes = 1410;

struct tagWorkParamData {
    std::uint16_t value = 0;
    std::array<std::uint16_t, OlderTableWords> firstTable{};
    std::array<std::array<std::uint8_t, OlderByteTableBytes>, 4> byteTables{};
    std::array<std::uint8_t, 256> lastTable{};

    // The 1410-byte record; its first 1282 bytes are the older layout.
    VEK_EXPORT WorkBytes ToBytes() const;

    friend bool operator==(const tagWorkParamData&, const tagWorkParamData&) = default;
};

// True when the buffer is a sectioned form whose sections all have ids 101
// to 104, 107 or 108. `data` changes only on success.
VEK_EXPORT bool WorkParamsFromSectioned(std::span<const std::uint8_t> sectioned,
                                        tagWorkParamData& data);

// True when the buffer holds exactly one block. `data` changes only on
// success.
VEK_EXPORT bool WorkParamsFromBlock(std::span<const std::uint8_t> block, tagWorkParamData& data);

}  // namespace compile
