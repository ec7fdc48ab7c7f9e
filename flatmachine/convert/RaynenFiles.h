#pragma once

#include "cntformat/CntBytes.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <span>

// The machine files of another controller maker, Raynen, as far as a
// conversion into our CNT file set reads them: its CNT file, recognised by the
// maker's name near its start, and its ".001" packs, a gzip-compressed tar of
// the set's files.
namespace velmar {

// True when "Raynen", in any case, starts at one of the offsets 0 to 121 of `head`.
bool HasRaynenSignature(std::span<const std::uint8_t> head);

// The signature test on the start of the file at `path`; false for a file
// that cannot be opened or read.
bool IsRaynenCntFile(const QString& path);

// The files of one set that a conversion takes. The CNT file is a sequence of
// 128-byte records; an empty PRM means the set has none.
struct RaynenFileSet {
    cntfile::Bytes cnt;
    cntfile::Bytes pat;
    cntfile::Bytes yar;
    cntfile::Bytes prm;
};

// The most a ".001" pack may unpack to; no set of a knitting machine nears it.
inline constexpr std::uint32_t kLargestUnpackedRaynenSet = 64u << 20;

// Unpacks a ".001" pack and takes its ".CNT", ".PAT", ".YAR" and ".PRM"
// members. Nothing when the gzip data is damaged or would unpack beyond
// kLargestUnpackedRaynenSet, a member runs past the data, the CNT member is
// not whole records, or the set lacks a CNT, PAT or YAR member.
std::optional<RaynenFileSet> UnpackRaynenArchive(std::span<const std::uint8_t> packed);

}  // namespace velmar
