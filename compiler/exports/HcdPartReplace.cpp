#include "compiler/exports/HcdPartReplace.h"

#include "compiler/cnt/CntFileHeader.h"
#include "compiler/compression/PartCompression.h"
#include "compiler/exports/HcdFileParts.h"
#include "compiler/hcd/HcdBuild.h"
#include "compiler/records/MachineInfoFill.h"
#include "compiler/workparams/WorkParams.h"

#include <optional>
#include <utility>

namespace compile {

namespace {

constexpr std::uint32_t CntPart = 1;
constexpr std::uint32_t WorkPart = 5;
constexpr std::uint32_t SectionedPart = 8;

struct PlainPart {
    std::uint32_t number;
    std::size_t slot;
    bool recompress;
};

// The parts taken as they are given, and whether they go back compressed.
constexpr std::array<PlainPart, 7> PlainParts{{
    {CntPart, CntSlot, true},
    {2, 1, true},
    {4, 14, false},
    {6, 21, false},
    {7, 3, true},
    {12, 19, true},
    {13, 20, true},
}};

std::optional<PlainPart> plainPart(std::uint32_t number) {
    for (const PlainPart& plain : PlainParts) {
        if (plain.number == number) {
            return plain;
        }
    }
    return std::nullopt;
}

// Work parameters go in as the form their slot holds; the other form is
// dropped, as it no longer agrees with them.
bool replaceWorkParameters(tagHcdBufferInfo& parts, std::uint32_t number,
                           const tagDataBufferInfo& part) {
    WorkBytes bytes(part.bytes().begin(), part.bytes().end());
    const bool block = number == WorkPart;
    if (!(block ? NormaliseWorkBuffer(bytes) : NormaliseSectionedBuffer(bytes))) {
        return false;
    }
    parts.parts[WorkPartSlot].Release();
    parts.parts[SectionedSlot].Release();
    return parts.parts[block ? WorkPartSlot : SectionedSlot].Alloc(bytes);
}

// The new CNT part's header: its page values counted afresh, the values the
// pages cannot tell taken from the old file's header, which in turn takes
// the new page values.
bool refreshCntHeader(tagDataBufferInfo& cnt, tagHcdHeader& old) {
    if (cnt.length < CntPageBytes) {
        return false;
    }
    const int systems = static_cast<int>(old.knittingSystems);
    const std::uint32_t pages = CntPageCountOf(cnt.length);
    tagCntFileHeader header;
    header.Init();
    header[2] = old.knittingSystems;
    header[3] = pages;
    for (std::uint32_t page = 1; page <= pages; ++page) {
        AddPageToCntHeader(header, CntPageOf(cnt.bytes(), page), systems, page);
    }
    header[8] = old.machineInfo26And27 >> 16;
    header[9] = old.machineInfo26And27 & 0xFFFF;
    header[12] = old.machineInfo162;
    header[15] = old.machineInfo163;
    header[22] = old.machineInfo169And170 >> 16;
    header[23] = old.machineInfo169And170 & 0xFFFF;
    header.WriteTo(cnt.bytes());
    old.cntPageCount = pages;
    old.machineInfo158 = header[4];
    old.machineInfo157 = header[5];
    old.machineInfo159 = header[6];
    old.machineInfo160 = header[7];
    return true;
}

}  // namespace

bool ReplaceHcdPart(const QString& path, std::uint32_t number, const tagDataBufferInfo& part,
                    const tagBuildHcdInfo& build) {
    const std::optional<PlainPart> plain = plainPart(number);
    if (!plain && number != WorkPart && number != SectionedPart) {
        return false;
    }
    tagDataBufferInfo given;
    if (!given.Copy(part) || !UncompressBuffer(given)) {
        return false;
    }
    tagHcdBufferInfo parts;
    HcdHeaderBytes headerBytes{};
    if (!ReadHcdFileParts(path, parts, true, &headerBytes, HcdWorkPartForm::Block) ||
        parts.parts[CntSlot].IsEmpty()) {
        return false;
    }
    tagHcdHeader old = DecodeHcdHeader(headerBytes);
    // A file packed from the three-system program's set keeps that layout:
    // its CNT part has no header record of ours to count afresh.
    const bool compilerLayout = IsCompilerCntPart(parts.parts[CntSlot].bytes());
    if (plain) {
        tagDataBufferInfo& slot = parts.parts[plain->slot];
        slot = std::move(given);
        if (number == CntPart && compilerLayout && !refreshCntHeader(slot, old)) {
            return false;
        }
    } else if (!replaceWorkParameters(parts, number, given)) {
        return false;
    }

    tagMachineCompileInfo info;
    info.thumbnailHeight = static_cast<std::uint16_t>(parts.parts[ThumbnailSlot].height);
    info.thumbnailWidth = static_cast<std::uint16_t>(parts.parts[ThumbnailSlot].width);
    if (!parts.parts[CntSlot].IsEmpty()) {
        FillFromCntAndPatHeaders(info, parts);
    }
    if (plain && plain->recompress && !CompressBuffer(parts.parts[plain->slot], MethodLzo)) {
        return false;
    }
    HcdBuildOptions options;
    options.info = build;
    options.presentOnly = true;
    options.oldHeader = old;
    return BuildHcdFile(path, parts, info, options) == HcdBuildStatus::Built;
}

}  // namespace compile
