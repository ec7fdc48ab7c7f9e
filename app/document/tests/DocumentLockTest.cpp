/*
 * Takes the lock of a document in a scratch folder, lets it go and takes it again, both within one
 * process and against the holder program run as a child. A refusal is judged by two answers:
 * `lock` is empty whenever the attempt fails, while `inUse` tells a lock held by someone from one
 * that could not be made.
 */
#include "app/document/DocumentLock.h"

#include "tests/support/TestEnvironment.h"

#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using tarvex::DocumentLock;

QString documentPath() {
    return vektest::scratchFolder() + u"SWEATER.VEK"_qs;
}

TEST(DocumentLock, ASecondHolderIsToldWhoHasItUntilTheFirstLetsGo) {
    const QString path = documentPath();
    tarvex::LockAttempt first = DocumentLock::Acquire(path);
    ASSERT_TRUE(first.lock);
    EXPECT_TRUE(QFileInfo::exists(DocumentLock::LockPath(path)));

    const tarvex::LockAttempt second = DocumentLock::Acquire(path);
    EXPECT_FALSE(second.lock);
    EXPECT_TRUE(second.inUse);
    EXPECT_EQ(second.holder.process, ::getpid());
    EXPECT_EQ(second.holder.host, QSysInfo::machineHostName());
    EXPECT_TRUE(second.holder.since.isValid());

    first.lock.reset();
    EXPECT_FALSE(QFileInfo::exists(DocumentLock::LockPath(path))) << "nothing is left behind";
    // The temporary attempt lets its lock go at the end of this statement, so nothing is held when
    // the test ends.
    EXPECT_TRUE(DocumentLock::Acquire(path).lock);
}

TEST(DocumentLock, NoLockBesideADocumentWhoseFolderIsMissing) {
    const tarvex::LockAttempt attempt =
        DocumentLock::Acquire(vektest::scratchFolder() + u"missing/SWEATER.VEK"_qs);
    EXPECT_FALSE(attempt.lock);
    EXPECT_FALSE(attempt.inUse);
}

// Another process holds the lock; once it is killed its lock is gone at once.
TEST(DocumentLock, HoldsAcrossProcessesAndDiesWithItsHolder) {
    const QString path = documentPath();
    QProcess holder;
    holder.start(QStringLiteral(VEK_LOCK_HOLDER), {path});
    // The holder prints only after its own attempt, so waiting for its output makes sure the lock
    // is decided before this process tries.
    ASSERT_TRUE(holder.waitForReadyRead(10000));
    ASSERT_EQ(holder.readAllStandardOutput().trimmed(), "held");

    const tarvex::LockAttempt refused = DocumentLock::Acquire(path);
    EXPECT_FALSE(refused.lock);
    EXPECT_TRUE(refused.inUse);
    EXPECT_EQ(refused.holder.process, holder.processId());

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    ASSERT_TRUE(QFileInfo::exists(DocumentLock::LockPath(path)))
        << "a killed holder cannot tidy up";
    // Taking over must work although the file is still there: its presence alone is no sign of a
    // holder.
    tarvex::LockAttempt taken = DocumentLock::Acquire(path);
    ASSERT_TRUE(taken.lock) << "the dead holder's file holds no lock";
    taken.lock.reset();
    EXPECT_FALSE(QFileInfo::exists(DocumentLock::LockPath(path)));
}

}  // namespace
