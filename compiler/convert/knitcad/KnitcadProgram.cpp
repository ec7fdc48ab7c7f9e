/*
 * Splits program sections into equal-sized pages and lines them up as row records. Program number
 * 0 is the main program; the others are kept as flat bytes under their number. While the main
 * program is added, a page that calls a sub-program is followed at once by that sub-program's
 * pages, so every called one has to be kept before then. Sub-program pages are appended without
 * looking at their own call field, so calls do not nest.
 */
#include "compiler/convert/knitcad/KnitcadProgram.h"

#include "compiler/convert/knitcad/KnitcadMarkers.h"

#include <limits>

namespace compile {

namespace {

constexpr std::array<std::uint8_t, 3> ProgramMark{0x03, 0x03, 0xC0};
constexpr std::size_t ProgramMarkAt = 5;
constexpr std::size_t NumberAt = 8;
constexpr std::size_t HeaderAt = 9;
constexpr std::size_t HeaderEnd = 24;
constexpr std::size_t HeaderNoticeAt = 21;
constexpr std::size_t PagesAt = 24;
constexpr std::uint8_t FirstRecordMark = 0x81;
// The common end marker with a zero byte in front.
constexpr std::array<std::uint8_t, 4> PagesEnd{0x00, 0x03, 0x03, 0x01};
constexpr std::uint16_t MaxPageNumber = std::numeric_limits<std::uint16_t>::max();

// Records are counted while each one's first byte is not smaller than the
// one before; more than 11 refuse the section.
std::optional<std::size_t> recordsPerPageOf(std::span<const std::uint8_t> section) {
    std::size_t records = 1;
    for (std::size_t at = PagesAt + KnitcadRecordBytes;
         at < section.size() && section[at] >= section[at - KnitcadRecordBytes];
         at += KnitcadRecordBytes) {
        if (++records > KnitcadMaxRecordsPerPage) {
            return std::nullopt;
        }
    }
    return records;
}

QString pageCountLine(std::size_t pages) {
    return u"====**** 共%1页 ****===="_qs.arg(pages);
}

// Reads up to byte 23 without a length check, so it may run only after KnitcadProgramPagesOf has
// accepted the section.
void reportHeader(std::span<const std::uint8_t> section, const KnitcadReport& report) {
    if (section[HeaderNoticeAt] == 0) {
        return;
    }
    report.Line(u"Notice:CNT Header Data..."_qs);
    QString bytes;
    for (std::size_t at = HeaderAt; at < HeaderEnd; ++at) {
        bytes += QString::asprintf("0x%02X-", section[at]);
    }
    report.Line(bytes);
}

}  // namespace

// The pages are views into the section, whose bytes must outlive the result.
std::optional<KnitcadProgramPages> KnitcadProgramPagesOf(std::span<const std::uint8_t> section,
                                                         bool shortEndToo) {
    if (!KnitcadMatchAt(section, ProgramMarkAt, ProgramMark) || section.size() < PagesAt ||
        section[NumberAt] > KnitcadMaxSubProgram) {
        return std::nullopt;
    }
    KnitcadProgramPages program;
    program.number = section[NumberAt];
    const bool hasPages = section.size() > PagesAt && section[PagesAt] == FirstRecordMark;
    // A section that starts with no page counts as one record per page, which keeps the step below
    // above zero; the loop then accepts it only if an end stands there.
    const std::optional<std::size_t> records = hasPages ? recordsPerPageOf(section) : 1;
    if (!records) {
        return std::nullopt;
    }
    program.pageBytes = *records * KnitcadRecordBytes;
    for (std::size_t at = PagesAt; at < section.size(); at += program.pageBytes) {
        if (KnitcadMatchAt(section, at, PagesEnd) ||
            (shortEndToo && KnitcadMatchAt(section, at, KnitcadEndMarker))) {
            return program;
        }
        // One page with a wrong first byte or cut short refuses the whole section, not just the
        // rest.
        if (section[at] != FirstRecordMark || section.size() - at < program.pageBytes) {
            return std::nullopt;
        }
        program.pages.push_back(section.subspan(at, program.pageBytes));
    }
    // A section that stops exactly behind a page is accepted without an end mark.
    return program;
}

bool KnitcadSubPrograms::Keep(std::span<const std::uint8_t> section, const KnitcadReport& report) {
    if (!KnitcadMatchAt(section, ProgramMarkAt, ProgramMark) || section.size() <= NumberAt) {
        return false;
    }
    const std::uint8_t number = section[NumberAt];
    if (number == 0) {
        // The main program is accepted but not stored, so it can be passed in along with the
        // others.
        return true;
    }
    const std::optional<KnitcadProgramPages> program = KnitcadProgramPagesOf(section, false);
    if (!program) {
        report.Line(u"write cnt file error!"_qs);
        return false;
    }
    report.Line(u"副程式%1"_qs.arg(number));
    report.Line(pageCountLine(program->pages.size()));
    // A second section with the same number replaces the first. The bytes are copied without the
    // page size, which the calling program supplies later.
    std::vector<std::uint8_t>& pages = m_programs[number].emplace();
    for (const std::span<const std::uint8_t> page : program->pages) {
        pages.insert(pages.end(), page.begin(), page.end());
    }
    return true;
}

// Gives nullptr for a number out of range or never kept; the pointer goes stale when Keep stores
// that number again.
const std::vector<std::uint8_t>* KnitcadSubPrograms::Find(std::size_t number) const {
    return number < m_programs.size() && m_programs[number] ? &*m_programs[number] : nullptr;
}

// Returns true for a sub-program section without adding anything. After a failure the records
// appended so far remain.
bool KnitcadProgramAssembler::Add(std::span<const std::uint8_t> section) {
    if (!KnitcadMatchAt(section, ProgramMarkAt, ProgramMark) || section.size() <= NumberAt) {
        return false;
    }
    if (section[NumberAt] != 0) {
        return true;
    }
    const std::optional<KnitcadProgramPages> program = KnitcadProgramPagesOf(section, true);
    // Page numbers are stored in 16 bits, so more pages would wrap in the cast below.
    if (!program || program->pages.size() > MaxPageNumber) {
        return false;
    }
    reportHeader(section, m_report);
    m_report.Line(u"主程式"_qs);
    m_report.Line(pageCountLine(program->pages.size()));
    for (std::size_t i = 0; i < program->pages.size(); ++i) {
        const std::uint16_t pageNumber = static_cast<std::uint16_t>(i + 1);
        m_report.Line(u"==============Page:%1 ================="_qs.arg(pageNumber));
        if (!Append(program->pages[i], pageNumber, 0)) {
            return false;
        }
        // Has to be read before the insertion, which puts other records at the back.
        const std::uint8_t call = m_records.back().SubProgramCall;
        if (call != 0 && !InsertSubProgram(call, program->pageBytes, pageNumber)) {
            return false;
        }
    }
    return true;
}

bool KnitcadProgramAssembler::Append(std::span<const std::uint8_t> page, std::uint16_t pageNumber,
                                     std::uint16_t program) {
    if (m_records.size() == KnitcadMaxRows) {
        return false;
    }
    KnitcadRowRecord& record = m_records.emplace_back(DecodeKnitcadPage(page));
    // Taken after the insertion, so it counts from 1 over all records. If main page 1 of 2 calls a
    // two-page sub-program 3, the sequence 1 to 4 has page numbers 1, 1, 2, 2 and programs 0, 3,
    // 3, 0.
    record.Sequence = static_cast<std::uint32_t>(m_records.size());
    record.PageNumber = pageNumber;
    record.Program = program;
    if (program != 0) {
        record.Flag1 = false;
    }
    return true;
}

bool KnitcadProgramAssembler::InsertSubProgram(std::uint8_t number, std::size_t pageBytes,
                                               std::size_t callingPage) {
    const std::vector<std::uint8_t>* pages = m_subPrograms.Find(number);
    // The stored bytes are cut with the caller's page size and must divide evenly: 600 bytes make
    // three pages of 200 but are refused at 250.
    if (pages == nullptr || pages->size() % pageBytes != 0 ||
        pages->size() / pageBytes > MaxPageNumber) {
        m_report.Line(u"read sub%1 cnt file error!"_qs.arg(number));
        return false;
    }
    const std::size_t count = pages->size() / pageBytes;
    m_report.Line(u"====**** 插入副程式%1/%2页在第%3页后!****===="_qs.arg(number).arg(count).arg(
        callingPage));
    for (std::size_t j = 0; j < count; ++j) {
        m_report.Line(u"====**** 插入副程式第%1页!****===="_qs.arg(j + 1));
        if (!Append(std::span(*pages).subspan(j * pageBytes, pageBytes),
                    static_cast<std::uint16_t>(j + 1), number)) {
            return false;
        }
    }
    return true;
}

}  // namespace compile
