#pragma once

// What tests of written bitmap files share: the folder's files with their
// bytes, the padding bytes of each BMP row, and a heap left dirty so that
// padding that is not written cannot be zero by luck.
#include "machinebase/files/PatternFileSet.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QtEndian>

#include <map>
#include <vector>

namespace velmartest {

// Every name of a folder with its bytes.
using FileSet = std::map<QString, QByteArray>;

// The files of `folder` whose names match `filters`, once the files that a
// replacement left to be removed are gone.
inline FileSet ReadFileSet(const QString& folder, const QStringList& filters) {
    stitchbed::PatternFileSet::settleRemovals();
    FileSet files;
    for (const QString& name : QDir(folder).entryList(filters, QDir::Files | QDir::Hidden)) {
        files[name] = vektest::readFile(QDir(folder).filePath(name));
    }
    return files;
}

// The bytes after the last pixel of each row of an uncompressed 8-bit BMP file.
inline QByteArray RowPadding(const QByteArray& file) {
    const auto field = [&file](qsizetype at) {
        return qFromLittleEndian<qint32>(file.constData() + at);
    };
    EXPECT_EQ(qFromLittleEndian<quint16>(file.constData() + 28), 8) << "bits per pixel";
    const qint32 width = field(18);
    const qint32 stride = (width + 3) / 4 * 4;
    QByteArray padding;
    for (qint32 row = 0; row < field(22); ++row) {
        padding += file.mid(field(10) + row * stride + width, stride - width);
    }
    return padding;
}

// The same names with the same bytes.
inline void ExpectSameFiles(const FileSet& first, const FileSet& second) {
    EXPECT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        EXPECT_TRUE(second.contains(name) && second.at(name) == bytes)
            << name.toStdString() << " differs";
    }
}

// The padding of every row of the BMP file is zeros.
inline void ExpectZeroRowPadding(const FileSet& files, const QString& name) {
    SCOPED_TRACE(name.toStdString());
    ASSERT_TRUE(files.contains(name));
    const QByteArray padding = RowPadding(files.at(name));
    EXPECT_EQ(padding, QByteArray(padding.size(), '\0'));
}

// Leaves freed heap blocks of the sizes of small images full of non-zero
// bytes, as a long editor session does, so that a new image's uninitialised
// bytes are not zero by luck. `guard` keeps the heap from being trimmed.
inline void DirtyTheHeap(std::vector<char>& guard) {
    std::vector<std::vector<char>> blocks;
    for (std::size_t size = 8; size <= 4096; size += 8) {
        blocks.emplace_back(size, '\xA5');
    }
    guard.assign(64, '\xA5');
}

}  // namespace velmartest
