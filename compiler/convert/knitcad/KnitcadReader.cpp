/*
 * Takes a file's bytes through expansion, a head check and a section check, then walks the same
 * expanded copy three more times, each walk under its own KnitcadWalkRule. The tables go straight
 * into the caller's result, the sub-programs into a local store, and the assembler draws on that
 * store while it builds the row records. The first step that fails ends the reading with its
 * status, and the records are handed over only after the last step has succeeded.
 */
#include "compiler/convert/knitcad/KnitcadReader.h"

#include "compiler/convert/knitcad/KnitcadExpansion.h"
#include "compiler/convert/knitcad/KnitcadMarkers.h"
#include "compiler/convert/knitcad/KnitcadProgram.h"
#include "compiler/convert/knitcad/KnitcadSections.h"

#include <optional>

namespace compile {

namespace {

// Tells the share of the copy walked after each section, 100 after the last.
class PassProgress {
public:
    PassProgress(const KnitcadReport& report, std::size_t copyBytes)
        : m_report(report), m_copyBytes(copyBytes) {}

    // The share is the end offset of the section, rounded down: a section ending at byte 300 of
    // 1200 reports 25.
    void After(const KnitcadSection& section) const {
        const std::size_t walked = section.start + section.bytes.size();
        m_report.Progress(static_cast<int>(walked * 100 / m_copyBytes));
    }
    void Done() const { m_report.Progress(100); }

private:
    const KnitcadReport& m_report;
    std::size_t m_copyBytes;
};

// The first section that is unknown or still compressed ends the check, before a table is decoded.
// Both cases write the same line and differ only in the status: a code without a kind gives
// UnknownSection, a compressed kind CompressedSection.
KnitcadStatus checkSections(std::span<const std::uint8_t> copy, const KnitcadReport& report) {
    for (const KnitcadSection& section : KnitcadSectionsOf(copy, KnitcadWalkRule::Check)) {
        const std::optional<KnitcadSectionKind> kind = KnitcadSectionKindOf(section.code);
        if (!kind || *kind == KnitcadSectionKind::CompressedProgram ||
            *kind == KnitcadSectionKind::CompressedDesign) {
            report.Line(u"!!!本文件中含有未知段或是压缩数据文件!!!!"_qs);
            return kind ? KnitcadStatus::CompressedSection : KnitcadStatus::UnknownSection;
        }
    }
    return KnitcadStatus::Converted;
}

KnitcadStatus decodeTable(const KnitcadSection& section, KnitcadTables& tables,
                          const KnitcadReport& report) {
    // A code without a kind counts as Ignored and passes through the default branch as Converted,
    // so this walk does not fail on it.
    switch (KnitcadSectionKindOf(section.code).value_or(KnitcadSectionKind::Ignored)) {
        case KnitcadSectionKind::Design:
            return tables.design.Decode(section.bytes);
        case KnitcadSectionKind::RepeatTable:
            tables.repeats.Decode(section.bytes);
            return KnitcadStatus::Converted;
        case KnitcadSectionKind::CarrierSets:
            return tables.carrierSets.Decode(section.bytes);
        case KnitcadSectionKind::Option:
            // An option section that belongs to no yarn start group is passed over without an
            // error.
            if (const std::optional<std::size_t> group = KnitcadYarnStartGroupOf(section.bytes)) {
                return DecodeYarnStartGroup(section.bytes, tables.yarnStart[*group], report);
            }
            return KnitcadStatus::Converted;
        default:
            return KnitcadStatus::Converted;
    }
}

KnitcadStatus decodeTables(std::span<const std::uint8_t> copy, KnitcadTables& tables,
                           const KnitcadReport& report) {
    const PassProgress progress(report, copy.size());
    for (const KnitcadSection& section : KnitcadSectionsOf(copy, KnitcadWalkRule::FirstPass)) {
        if (const KnitcadStatus decoded = decodeTable(section, tables, report);
            decoded != KnitcadStatus::Converted) {
            return decoded;
        }
        progress.After(section);
    }
    progress.Done();
    return KnitcadStatus::Converted;
}

KnitcadStatus keepSubPrograms(std::span<const std::uint8_t> copy, KnitcadSubPrograms& subPrograms,
                              const KnitcadReport& report) {
    const PassProgress progress(report, copy.size());
    for (const KnitcadSection& section : KnitcadSectionsOf(copy, KnitcadWalkRule::SecondPass)) {
        if (section.code == KnitcadProgramCode && !subPrograms.Keep(section.bytes, report)) {
            report.Line(u"导出数据错误"_qs);
            return KnitcadStatus::SubProgramError;
        }
        progress.After(section);
    }
    progress.Done();
    return KnitcadStatus::Converted;
}

KnitcadStatus assembleMainProgram(std::span<const std::uint8_t> copy,
                                  KnitcadProgramAssembler& assembler, const KnitcadReport& report) {
    const PassProgress progress(report, copy.size());
    // The order of the main program sections in this walk becomes the order of the rows.
    for (const KnitcadSection& section : KnitcadSectionsOf(copy, KnitcadWalkRule::ThirdPass)) {
        if (section.code == KnitcadProgramCode && !assembler.Add(section.bytes)) {
            report.Line(u"组合数据错误"_qs);
            return KnitcadStatus::AssembleError;
        }
        progress.After(section);
    }
    progress.Done();
    return KnitcadStatus::Converted;
}

}  // namespace

KnitcadStatus ReadKnitcadFile(std::span<const std::uint8_t> file, KnitcadDesignFile& read,
                              const KnitcadReport& report) {
    const KnitcadWorkingCopy copy = ExpandKnitcadFile(file);
    // A failed expansion, whatever its own status, is reported as a wrong file type.
    if (copy.status != KnitcadStatus::Converted || !IsKnitcadHead(copy.bytes)) {
        report.Line(u"!!!文件类型错误!!!!"_qs);
        return KnitcadStatus::FileTypeError;
    }
    if (const KnitcadStatus checked = checkSections(copy.bytes, report);
        checked != KnitcadStatus::Converted) {
        return checked;
    }
    // The tables are decoded in place, so a failure here can leave read.tables partly filled while
    // read.records is still untouched.
    if (const KnitcadStatus decoded = decodeTables(copy.bytes, read.tables, report);
        decoded != KnitcadStatus::Converted) {
        return decoded;
    }
    KnitcadSubPrograms subPrograms;
    if (const KnitcadStatus kept = keepSubPrograms(copy.bytes, subPrograms, report);
        kept != KnitcadStatus::Converted) {
        return kept;
    }
    // The sub-programs must all be kept by now: the assembler holds a reference to the store and
    // fails on a call it cannot resolve, and the called section may stand later in the file than
    // the call.
    KnitcadProgramAssembler assembler(subPrograms, report);
    if (const KnitcadStatus assembled = assembleMainProgram(copy.bytes, assembler, report);
        assembled != KnitcadStatus::Converted) {
        return assembled;
    }
    read.records = std::move(assembler.Records());
    return KnitcadStatus::Converted;
}

}  // namespace compile
