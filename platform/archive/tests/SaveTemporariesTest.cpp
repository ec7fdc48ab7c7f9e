/*
 * Sets up a folder of files whose names, ages and kinds differ from a stale save temporary in one
 * way or another, saves once, and compares the whole listing. A temporary is recognised by the
 * file's exact name, a dot and six letters or digits; it goes only if it is an old regular file
 * that no live save holds.
 */
#include "platform/archive/ArchiveFile.h"
#include "platform/archive/SaveTemporaries.h"
#include "tests/support/FileAge.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

void leave(const QString& path, int secondsAgo) {
    vektest::writeFileChangedAgo(path, "left", secondsAgo);
}

std::string namesIn(const QString& folder) {
    // Hidden and System are included so that dot files and dangling links are listed as well; a
    // link whose target was wrongly removed would otherwise vanish from the result.
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                               QDir::NoDotAndDotDot);
    names.sort();
    return names.join(u' ').toStdString();
}

}  // namespace

// The next save of a file removes what killed saves of that very file left,
// and nothing else: not another file's temporaries, not a live save's, not
// names of another form.
TEST(SaveTemporaries, TheNextSaveRemovesOnlyTheStaleTemporariesOfItsFile) {
    const QString folder = vektest::scratchFolder();
    const QString path = folder + u"SWEATER.VEK"_qs;
    vektest::writeFile(path, "earlier");
    constexpr int kHourAgo = 3600;
    leave(path + u".aBcDeF"_qs, kHourAgo);
    leave(path + u".Zy0x9W"_qs, kHourAgo);
    // Kept for different reasons: fresh1 is too young, heldAB is held, aBcDe and aBcDeFg have five
    // and seven characters, aB-DeF has a hyphen, and others belong to another name or differ in
    // case.
    const QStringList kept{
        u"SWEATER.VEK.fresh1"_qs,  u"SWEATER.VEK.heldAB"_qs, u"SWEATER.VEK.aBcDe"_qs,
        u"SWEATER.VEK.aBcDeFg"_qs, u"SWEATER.VEK.aB-DeF"_qs, u"SWEATER.VEKX.aBcDeF"_qs,
        u"sweater.vek.aBcDeF"_qs,  u"OTHER.VEK.aBcDeF"_qs,   u"SWEATER.VEK"_qs,
        u"SWEATER.VEK.folder"_qs,  u"SWEATER.VEK.linked"_qs, u"target"_qs,
    };
    leave(folder + u"SWEATER.VEK.fresh1"_qs, 0);
    for (const QString& other :
         {u"SWEATER.VEK.heldAB"_qs, u"SWEATER.VEK.aBcDe"_qs, u"SWEATER.VEK.aBcDeFg"_qs,
          u"SWEATER.VEK.aB-DeF"_qs, u"SWEATER.VEKX.aBcDeF"_qs, u"sweater.vek.aBcDeF"_qs,
          u"OTHER.VEK.aBcDeF"_qs, u"target"_qs}) {
        leave(folder + other, kHourAgo);
    }
    ASSERT_TRUE(QDir(folder).mkdir(u"SWEATER.VEK.folder"_qs));
    // The target is an hour old, so a check that followed the link would find an old regular file
    // and take the link for a stale temporary.
    ASSERT_TRUE(QFile::link(folder + u"target"_qs, folder + u"SWEATER.VEK.linked"_qs));
    QFile live(folder + u"SWEATER.VEK.heldAB"_qs);
    // Opening without writing leaves the file's age as it is, so the hold alone protects it.
    ASSERT_TRUE(live.open(QIODevice::ReadWrite));
    platform::holdSaveTemporary(live);

    ASSERT_TRUE(platform::writeFileAtomically(path, "new"));
    QStringList expected = kept;
    expected.sort();
    EXPECT_EQ(namesIn(folder), expected.join(u' ').toStdString());
    EXPECT_EQ(vektest::readFile(path), QByteArray("new"));

    live.close();
    platform::removeStaleSaveTemporaries(path);
    EXPECT_FALSE(QFile::exists(folder + u"SWEATER.VEK.heldAB"_qs))
        << "once its save has ended it is stale too";
}
