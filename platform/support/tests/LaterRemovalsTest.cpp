/*
 * Checks that files handed to the shared LaterRemovals instance are gone once it has settled, both
 * when added directly and when left behind by repeated replacements of a two-file set. Each test
 * works in a scratch folder and settles before listing it, because until then removals may still
 * be under way.
 */
#include "platform/support/FileSetReplacement.h"
#include "platform/support/LaterRemovals.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using vektest::readFile;
using vektest::writeFile;

// Hidden and system entries are listed too, so that a leftover under a dot name is not overlooked;
// sorting by name gives a fixed order to compare with.
QStringList everyName(const QDir& folder) {
    return folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

}  // namespace

TEST(LaterRemovals, RemovesEveryFileItIsGivenBeforeItSettles) {
    const QDir folder(vektest::scratchFolder());
    for (int i = 0; i < 40; ++i) {
        const QString path = folder.filePath(QString::number(i));
        writeFile(path, QByteArray(4096, 'x'));
        platform::LaterRemovals::instance().add(QFile::encodeName(path));
    }
    platform::LaterRemovals::instance().settle();
    EXPECT_EQ(everyName(folder), QStringList());
}

// Replacements one after the other, as saves in quick succession make them:
// each one's earlier files leave their names at once, so the next finds its
// aside names free while the removals are still under way.
TEST(LaterRemovals, LeaveEachReplacementItsNewSetAndNothingHidden) {
    const QDir folder(vektest::scratchFolder());
    const QStringList targets{folder.filePath(u"s.CNT"_qs), folder.filePath(u"s.PAT"_qs)};
    for (const QString& target : targets) {
        writeFile(target, "earlier");
    }
    platform::DiskSteps disk(platform::DiskSteps::Removals::Beside);
    for (const QByteArray round : {"first", "second", "third"}) {
        SCOPED_TRACE(round.constData());
        std::vector<platform::Placement> placements;
        for (const QString& target : targets) {
            const QString written = platform::FileSetReplacement::newWorkingCopyName(target);
            // A megabyte of dots followed by the round's name: the ending read back below tells
            // which round's content the target holds.
            writeFile(written, QByteArray(1 << 20, '.') + round);
            placements.push_back({target, written});
        }
        // No value means that the replacement met no fault.
        EXPECT_EQ(platform::FileSetReplacement(folder.filePath(u"s."_qs), disk).replace(placements),
                  std::nullopt);
        for (const QString& target : targets) {
            EXPECT_TRUE(readFile(target).endsWith(round));
        }
    }
    platform::LaterRemovals::instance().settle();
    EXPECT_EQ(everyName(folder), (QStringList{u"s.CNT"_qs, u"s.PAT"_qs}));
}
