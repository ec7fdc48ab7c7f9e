#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>

namespace stitchbed {

// Takes the bytes of a new file that replaces `earlier` and writes them into
// the new file's working copy only from the first byte on that differs from
// the earlier file's, the same bytes before it copied from there. A save
// whose compile inputs did not change then writes none of them: the earlier
// file can stay, and the disk takes no new copy of it.
class VEK_EXPORT ChangedBytesSink final : public QIODevice {
public:
    // `copy` is open for writing and still empty. An earlier file that is no
    // plain file, or cannot be read, counts as changed.
    ChangedBytesSink(const QString& earlier, QFile& copy);

    // Ends the new file's bytes. False, with the reason in errorString(),
    // when the copy could not take them.
    bool finish();
    // After finish: every byte was the earlier file's, and nothing was written.
    bool unchanged() const { return m_unchanged; }

    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // How many of the first `size` bytes of `data` are the earlier file's
    // next ones.
    qint64 matchingBytes(const char* data, qint64 size);
    bool refillWindow();
    // Stops comparing: the bytes matched so far go into the copy.
    bool diverge();
    bool put(const char* data, qint64 size);

    QFile m_earlier;
    QFile& m_copy;
    bool m_comparing = false;
    bool m_unchanged = false;
    qint64 m_matched = 0;
    // The earlier file's bytes from m_windowStart on, read ahead.
    QByteArray m_window;
    qint64 m_windowStart = 0;
};

}  // namespace stitchbed
