#pragma once

#include <QDateTime>
#include <QString>

#include <memory>

namespace tarvex {

// Who holds a document lock, as its lock file tells; a field the file did not
// give is empty (0 for the process).
struct LockHolder {
    QString host;
    qint64 process = 0;
    QString user;
    QDateTime since;
};

class DocumentLock;

// What trying to lock a document gave: the lock, or whether another editor
// holds it and who. Neither means that no lock can be kept beside the
// document (a folder the user may not write to).
struct LockAttempt {
    std::unique_ptr<DocumentLock> lock;
    bool inUse = false;
    LockHolder holder;
};

// An advisory lock on a document file, so that two editors do not both
// change it. The lock is the kernel's lock (flock) on the lock file
// "NAME.VEK.lock" beside the document, which names its holder. The kernel
// drops the lock when the holder's process ends, however it ends, so a
// crashed editor blocks nobody; the file it leaves is taken over by the next
// editor that opens the document. Releasing removes the lock file.
class DocumentLock {
public:
    ~DocumentLock();
    DocumentLock(const DocumentLock&) = delete;
    DocumentLock& operator=(const DocumentLock&) = delete;

    // Never waits: a lock held by another open file (of any process) answers
    // in use.
    static LockAttempt Acquire(const QString& documentPath);
    static QString LockPath(const QString& documentPath);

    const QString& DocumentPath() const { return m_documentPath; }

private:
    DocumentLock(QString documentPath, int descriptor);

    QString m_documentPath;
    int m_descriptor;
};

}  // namespace tarvex
