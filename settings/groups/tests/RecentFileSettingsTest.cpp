/*
 * Tests the recent-picture list and the chain path settings on a started store. The picture tests
 * record real files with SetBmpFile, then compare what GetBmpFile returns with the numbered values
 * under kGroup, since the returned list leaves out entries whose file is gone or whose extension
 * does not fit. The chain path test reads defaults by key number, then writes one path and reads
 * that key back under two groups.
 */
#include "settings/groups/RecentFileSettings.h"

#include "settings/tests/StartedStore.h"

#include <QFile>

namespace {

class RecentFiles : public StartedStore {
protected:
    static const inline QString kGroup = u"Software\\Morvalt VEK\\Settings\\BmpFiles"_qs;

    static QString pictureFile(const QString& name) {
        const QString path = vektest::scratchFolder() + name;
        vektest::writeFile(path, "picture");
        return path;
    }

    QString slot(int index) {
        // The index is padded to two digits, so slot(0) reads File00 and slot(15) reads File15.
        return registry().readString(kGroup, u"File%1"_qs.arg(index, 2, 10, QChar(u'0'))).value;
    }

    static QStringList recent() {
        QStringList files;
        prefsmith::GetBmpFile(files);
        return files;
    }
};

TEST_F(RecentFiles, NewestFirstWithoutDuplicatesButCaseMatters) {
    const QString first = pictureFile(u"a.png"_qs);
    const QString second = pictureFile(u"b.JPG"_qs);
    prefsmith::SetBmpFile(first);
    prefsmith::SetBmpFile(second);
    prefsmith::SetBmpFile(first);
    EXPECT_EQ(recent(), (QStringList{first, second}));
    EXPECT_EQ(slot(0), first);
    EXPECT_EQ(slot(1), second);
    EXPECT_EQ(slot(2), u""_qs);

    // Another spelling is another entry, even where the file system would not tell.
    const QString upper = first.left(first.size() - 5) + u"A.png"_qs;
    // The file has to exist under the new spelling too, since GetBmpFile leaves out missing files.
    vektest::writeFile(upper, "picture");
    prefsmith::SetBmpFile(upper);
    EXPECT_EQ(recent(), (QStringList{upper, first, second}));

    QStringList kept{u"already there"_qs};
    prefsmith::GetBmpFile(kept);
    EXPECT_EQ(kept.size(), 4) << "the list handed in is appended to";
}

TEST_F(RecentFiles, ExportedBitmapsStayAndVanishedFilesDropOut) {
    const QString bitmap = pictureFile(u"export.BMP"_qs);
    const QString gone = pictureFile(u"gone.gif"_qs);
    const QString text = pictureFile(u"notes.txt"_qs);
    prefsmith::SetBmpFile(gone);
    prefsmith::SetBmpFile(text);
    prefsmith::SetBmpFile(bitmap);
    QFile::remove(gone);
    // notes.txt is still on disk, so its absence comes from its extension, while the upper-case
    // BMP passes.
    EXPECT_EQ(recent(), (QStringList{bitmap}));

    const QString next = pictureFile(u"next.tif"_qs);
    prefsmith::SetBmpFile(next);
    EXPECT_EQ(slot(0), next);
    EXPECT_EQ(slot(1), bitmap);
    EXPECT_EQ(slot(2), u""_qs) << "entries that were skipped are not written back";
}

TEST_F(RecentFiles, KeepsSixteenAndIgnoresAnEmptyPath) {
    QStringList added;
    for (int index = 0; index < 17; ++index) {
        // Prepending mirrors the newest-first order: after 17 rounds added[0] is file16, added[15]
        // is file1, and file0 at added[16] is the one that must fall out.
        added.prepend(pictureFile(u"file%1.png"_qs.arg(index)));
        prefsmith::SetBmpFile(added.front());
    }
    EXPECT_EQ(recent(), added.first(16));
    EXPECT_EQ(slot(15), added[15]);

    prefsmith::SetBmpFile({});
    EXPECT_EQ(recent(), added.first(16));
}

TEST_F(StartedStore, ChainPathsLiveUnderTheCallersGroup) {
    QString value;
    prefsmith::GetChainStringParameters(u"Outside"_qs, 0, value);
    EXPECT_EQ(value, u"C:\\PatternSystem\\L00\\Dis"_qs);
    prefsmith::GetChainStringParameters(u"Outside"_qs, 15, value);
    EXPECT_EQ(value, u"C:\\PatternSystem\\TOP2\\CFG\\Disover"_qs);
    prefsmith::GetChainStringParameters(u"Outside"_qs, 8, value);
    EXPECT_EQ(value, u"0"_qs);
    prefsmith::GetChainStringParameters(u"Outside"_qs, 11, value);
    EXPECT_EQ(value, u"C:\\"_qs);
    // The variable still holds the drive root from the read before, so the empty result shows that
    // key 16 clears it rather than leaving it alone.
    prefsmith::GetChainStringParameters(u"Outside"_qs, 16, value);
    EXPECT_EQ(value, u""_qs);

    prefsmith::SetChainStringParameters(u"Outside"_qs, 6, u"/data/slz"_qs);
    EXPECT_EQ(registry().readString(groupKey(u"Outside"_qs), u"SlzPath"_qs).value, u"/data/slz"_qs);
    prefsmith::GetChainStringParameters(u"Outside"_qs, 6, value);
    EXPECT_EQ(value, u"/data/slz"_qs);
    // A group that was not written to still gives the default for the same key.
    prefsmith::GetChainStringParameters(u"Elsewhere"_qs, 6, value);
    EXPECT_EQ(value, u"C:\\PatternSystem\\L00\\Slz"_qs);
}

}  // namespace
