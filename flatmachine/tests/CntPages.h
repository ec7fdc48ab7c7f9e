/*
 * Encodes pages with the real CNT writer and hands them on as bytes, as parsed rows or as a file
 * on disk, so all three forms come from the same encoding.
 */
#pragma once

#include "cntformat/CntFile.h"
#include "flatmachine/cntview/CntRows.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QString>

#include <vector>

// CNT files of given pages for the tests of the machine-file page and its
// tools.
namespace velmartest {

inline QByteArray CntBytesOf(const std::vector<cntfile::tagPellokCntPage>& pages) {
    const cntfile::Bytes bytes = *cntfile::WriteCntFile(
        {.header = cntfile::tagPellokCntHeader::ForCompile(false, false), .pages = pages});
    // The QByteArray copies the data, so it outlives the local buffer.
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

inline velmar::CntRows CntRowsOf(const std::vector<cntfile::tagPellokCntPage>& pages) {
    return velmar::CntRows(CntBytesOf(pages));
}

inline void WriteCntPages(const QString& path,
                          const std::vector<cntfile::tagPellokCntPage>& pages) {
    vektest::writeFile(path, CntBytesOf(pages));
}

}  // namespace velmartest
