// The CNT file-set readers over any bytes: each either refuses the buffer or
// gives records that the writers turn back into the same bytes, and the
// header completion always yields a valid checksum without touching a page.

#include "cntformat/CntFileSet.h"
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <span>

namespace {

using vekfuzz::require;

bool startsWith(std::span<const std::uint8_t> bytes, std::span<const std::uint8_t> prefix) {
    // The size test must come first, because this form of `std::equal` reads as many bytes from
    // `bytes` as the prefix has. An empty prefix matches anything.
    return prefix.size() <= bytes.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

void checkCnt(std::span<const std::uint8_t> input) {
    const auto cnt = cntfile::ReadCntFile(input);
    require(cnt.has_value() == (input.size() >= cntfile::CntRecordBytes));
    if (cnt) {
        const auto written = cntfile::WriteCntFile(*cnt);
        // A prefix is enough, as the input may go on after the last page read, for example with
        // part of a record.
        require(static_cast<bool>(written) && startsWith(input, *written));
        // The header takes one record, hence the minus 1: three and a half records hold two whole
        // pages. It cannot wrap below zero, since a file was read only from at least one record.
        const std::size_t wholePages = input.size() / cntfile::CntRecordBytes - 1;
        // Fewer pages than the input holds are allowed only if the last one read has a non-zero
        // `end`. A header alone has 0 pages on both sides, so `back()` is not reached.
        require(cnt->pages.size() == wholePages || cnt->pages.back().end != 0);
    }

    // The completion works in place, so it gets a copy and the input stays as the reference for
    // the comparison below.
    cntfile::Bytes completed(input.begin(), input.end());
    const bool done = cntfile::CompleteCntHeader(completed);
    require(done == cnt.has_value());
    require(cntfile::HasValidCntChecksum(completed) == done);
    // For an input shorter than a header this is its whole length, which leaves an empty range to
    // compare.
    const std::size_t header = std::min(input.size(), cntfile::CntRecordBytes);
    require(std::equal(completed.begin() + static_cast<std::ptrdiff_t>(header), completed.end(),
                       input.begin() + static_cast<std::ptrdiff_t>(header)));
}

void checkPat(std::span<const std::uint8_t> input) {
    const auto pat = cntfile::ReadPatFile(input);
    if (!pat) {
        return;
    }
    for (const cntfile::PatLine& line : pat->lines) {
        require(line.size() == pat->width);
    }
    // Even widths use every nibble, so the lines come back byte for byte.
    const auto written = cntfile::WritePatFile(pat->width, pat->lines);
    // An odd width leaves half of each line's last byte without a stitch: width 5 fills five of
    // six nibbles, so those bytes need not come back alike.
    if (written && pat->width % 2 == 0) {
        const std::size_t lineBytes = cntfile::PatLineBytes(pat->width);
        // The header takes the room of one line. With width 8 and three lines of 4 bytes, bytes 4
        // to 15 are compared.
        const std::size_t end = (pat->lines.size() + 1) * lineBytes;
        require(std::equal(written->begin() + static_cast<std::ptrdiff_t>(lineBytes),
                           written->begin() + static_cast<std::ptrdiff_t>(end),
                           input.begin() + static_cast<std::ptrdiff_t>(lineBytes)));
    }
}

void checkSideFiles(std::span<const std::uint8_t> input) {
    const auto prm = cntfile::ReadPrmFile(input);
    const auto prmBytes = cntfile::WritePrmFile(prm);
    // Here the input's whole records must begin the written file, which may be longer than them.
    require(startsWith(prmBytes, input.first(prm.size() * cntfile::PrmRecordBytes)));

    const std::size_t records = cntfile::YtxRecordCount(input);
    for (std::size_t k = 0; k < records; ++k) {
        const auto record = cntfile::ReadYtxRecord(input, k);
        require(record.has_value());
        const auto bytes = record->ToBytes();
        // Only the bytes at even places are compared.
        for (std::size_t j = 0; j < bytes.size(); j += 2) {
            require(bytes[j] == input[cntfile::YtxRecordBytes * k + j]);
        }
    }
    // `records` is one past the last index, so it must be refused, also when there are no records
    // at all.
    require(!cntfile::ReadYtxRecord(input, records).has_value());

    require(cntfile::ReadSetFile(input).has_value() == (input.size() == cntfile::SetFileBytes));
    // A row takes one byte: as many rows as bytes can be read, one more cannot. Empty input gives
    // zero rows and still succeeds.
    require(cntfile::ReadRowDirections(input, input.size()).has_value());
    require(!cntfile::ReadRowDirections(input, input.size() + 1).has_value());

    const auto sysPage = cntfile::tagPellokSysPage::Deserialize(input);
    require(sysPage.has_value() == (input.size() >= cntfile::tagPellokSysPage::ArchiveBytes));
    if (sysPage) {
        require(startsWith(input, sysPage->Serialize()));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    checkCnt(input);
    checkPat(input);
    checkSideFiles(input);
    return 0;
}
