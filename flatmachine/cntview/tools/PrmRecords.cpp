/*
 * Derives the path of the PRM file beside a CNT file, reads and writes its records, and tests
 * whether two pages can bound a cycle. The byte layout is left to cntfile; the functions here
 * share no state.
 */
#include "flatmachine/cntview/tools/PrmRecords.h"

#include "flatmachine/cntview/CntRows.h"
#include "platform/support/RegularFile.h"
#include "utility/bitmap/FileKinds.h"

namespace velmar {
namespace {

constexpr qsizetype kPrmSuffixLength = 4;
// A record for each pair of pages of the largest CNT file, and more.
constexpr qint64 kLargestPrmFile = qint64{cntfile::PrmRecordBytes} << 16;

}  // namespace

std::optional<QString> PrmPathOf(const QString& cntPath) {
    // The length test also turns down a bare ".CNT", which has no name to keep; "a.CNT" has 5
    // characters, keeps "a" and gives "a.PRM".
    if (cntPath.size() <= kPrmSuffixLength || !handykit::HasFileNameSuffix(cntPath, u".CNT")) {
        return std::nullopt;
    }
    return cntPath.left(cntPath.size() - kPrmSuffixLength) + u".PRM"_qs;
}

std::optional<std::vector<cntfile::tagPrmData>> ReadPrmRecords(const QString& path) {
    auto read = platform::readRegularFile(path, kLargestPrmFile);
    const QByteArray* bytes = std::get_if<QByteArray>(&read);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return cntfile::ReadPrmFile({reinterpret_cast<const std::uint8_t*>(bytes->constData()),
                                 static_cast<std::size_t>(bytes->size())});
}

bool SavePrmRecords(const QString& path, const std::vector<cntfile::tagPrmData>& records,
                    QString& problem) {
    return WriteMachineFile(path, cntfile::WritePrmFile(records), problem);
}

// Of 6 pages, 3 to 6 passes and 3 to 8 does not. A negative odd start fails as well, since its
// remainder is -1.
bool IsValidCycle(int startPage, int endPage, int pageCount) {
    return startPage % 2 == 1 && endPage % 2 == 0 && startPage < endPage && endPage <= pageCount;
}

}  // namespace velmar
