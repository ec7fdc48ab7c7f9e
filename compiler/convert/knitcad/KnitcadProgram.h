#pragma once

#include "compiler/convert/knitcad/KnitcadReport.h"
#include "compiler/convert/knitcad/KnitcadRowRecord.h"
#include "platform/support/Export.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The program sections of a KnitCAD file: the main program and up to 31
// sub-programs, each a run of pages of N records of 22 bytes, one page a
// carriage pass. The main program's pages become the row records in machine
// order, with a sub-program's pages inserted behind every page that calls it.
namespace compile {

inline constexpr std::size_t KnitcadRecordBytes = 22;
inline constexpr std::size_t KnitcadMaxRecordsPerPage = 11;
inline constexpr std::uint8_t KnitcadMaxSubProgram = 31;
// Every row becomes a CNT page, and the repeat ranges number the pages in
// 16 bits.
inline constexpr std::size_t KnitcadMaxRows = 65535;

struct KnitcadProgramPages {
    std::uint8_t number = 0;  // 0 the main program
    std::size_t pageBytes = 0;
    std::vector<std::span<const std::uint8_t>> pages;
};

// The pages of a program section, from its start marker to the next
// section; none for a section that is not a program section of at most 11
// records a page and program number 31, or whose pages do not end at
// 00 03 03 01 (also 03 03 01 with `shortEndToo`) or the end of the data.
VEK_EXPORT std::optional<KnitcadProgramPages> KnitcadProgramPagesOf(
    std::span<const std::uint8_t> section, bool shortEndToo);

// The sub-programs by number, each its pages back to back.
class VEK_EXPORT KnitcadSubPrograms {
public:
    // Keeps the pages of a sub-program section; a main program needs
    // nothing. False for a section that cannot be kept.
    bool Keep(std::span<const std::uint8_t> section, const KnitcadReport& report);
    const std::vector<std::uint8_t>* Find(std::size_t number) const;

private:
    std::array<std::optional<std::vector<std::uint8_t>>, KnitcadMaxSubProgram + 1> m_programs;
};

// Builds the row records from the main program sections in order.
class VEK_EXPORT KnitcadProgramAssembler {
public:
    KnitcadProgramAssembler(const KnitcadSubPrograms& subPrograms, const KnitcadReport& report)
        : m_subPrograms(subPrograms), m_report(report) {}

    // Appends the rows of a main program section; a sub-program section adds
    // nothing. False for a section that cannot be assembled, a call of a
    // sub-program that is missing or not of whole pages, or more rows than
    // a conversion takes.
    bool Add(std::span<const std::uint8_t> section);

    std::vector<KnitcadRowRecord>& Records() { return m_records; }

private:
    bool Append(std::span<const std::uint8_t> page, std::uint16_t pageNumber,
                std::uint16_t program);
    bool InsertSubProgram(std::uint8_t number, std::size_t pageBytes, std::size_t callingPage);

    const KnitcadSubPrograms& m_subPrograms;
    const KnitcadReport& m_report;
    std::vector<KnitcadRowRecord> m_records;
};

}  // namespace compile
