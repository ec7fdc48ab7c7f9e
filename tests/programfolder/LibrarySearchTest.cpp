#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The loader's account of where it finds each library a program or module
// needs, the whole tree of them, as `ldd` prints it.
struct Resolution {
    int exitCode = -1;
    QString listing;
};

Resolution ResolvedFrom(const QString& file, const QString& workingFolder) {
    QProcess ldd;
    ldd.setWorkingDirectory(workingFolder);
    ldd.setProcessChannelMode(QProcess::MergedChannels);
    ldd.start(u"ldd"_qs, {file});
    if (!ldd.waitForFinished(-1)) {
        return {-1, ldd.errorString()};
    }
    // The load addresses change from one run to the next.
    static const QRegularExpression address(uR"( \(0x[0-9a-f]+\))"_qs);
    return {ldd.exitCode(), QString::fromLocal8Bit(ldd.readAll()).remove(address)};
}

// The names of the libraries in a listing: "name => path".
QStringList NamesIn(const QString& listing) {
    static const QRegularExpression named(uR"(^\s*(\S+) => )"_qs,
                                          QRegularExpression::MultilineOption);
    QStringList names;
    for (const QRegularExpressionMatch& match : named.globalMatch(listing)) {
        names << match.captured(1);
    }
    return names;
}

// Every ELF file of the program folder: the programs, libraries and plug-ins.
QStringList Deliverables() {
    const QDir folder(vektest::programFolder());
    QStringList deliverables;
    for (const QString& name : folder.entryList(QDir::Files)) {
        if (vektest::readFile(folder.filePath(name))
                .startsWith("\x7f"
                            "ELF")) {
            deliverables << folder.filePath(name);
        }
    }
    return deliverables;
}

// A program is often started from a folder of patterns that came from
// elsewhere: a file there that bears a library's name must not be loaded.
TEST(LibrarySearch, ALibraryNamedFileInTheWorkingFolderIsNeverLoaded) {
    const QStringList deliverables = Deliverables();
    ASSERT_GE(deliverables.size(), 5) << "the program folder holds no programs";
    const QString plainFolder = vektest::scratchFolder();
    const QString plantedFolder = vektest::scratchFolder();
    for (const QString& file : deliverables) {
        const Resolution plain = ResolvedFrom(file, plainFolder);
        ASSERT_EQ(plain.exitCode, 0) << file.toStdString() << "\n" << plain.listing.toStdString();
        for (const QString& library : NamesIn(plain.listing)) {
            vektest::writeFile(QDir(plantedFolder).filePath(library), "not a library");
        }
        const Resolution planted = ResolvedFrom(file, plantedFolder);
        EXPECT_EQ(planted.exitCode, 0) << file.toStdString();
        EXPECT_EQ(planted.listing.toStdString(), plain.listing.toStdString()) << file.toStdString();
    }
}

}  // namespace
