#pragma once

#include "platform/support/Export.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <map>

namespace stitchbed {

// Takes the bytes of a new file that replaces `earlier`, in order or at the
// places a writer seeks to, and writes the new file's working copy only once
// they differ from the earlier file's: the bytes that matched are then copied
// from there. A save whose document or compile inputs did not change writes
// none of them: the earlier file can stay, and the disk takes no new copy.
// A few bytes that differ only until the writer comes back to them (a header
// written last) are held until then.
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

    qint64 size() const override { return m_end; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    // The earlier file's bytes from `at` on that are read ahead; none past
    // its end.
    QByteArrayView earlierAt(qint64 at);
    // How many of the first bytes of `bytes` the earlier file holds at `at`.
    qint64 matchingBytes(qint64 at, QByteArrayView bytes);
    // How many of the first bytes of `bytes`, the first of which differs
    // from the earlier file's at `at`, make one run of differing bytes.
    qint64 differingBytes(qint64 at, QByteArrayView bytes);
    // Holds `bytes`, which differ from the earlier file's at `at`, in place of
    // what was held there.
    void hold(qint64 at, QByteArrayView bytes);
    // Forgets what was held from `from` up to `to`.
    void release(qint64 from, qint64 to);
    // Stops comparing: the bytes written so far go into the copy.
    bool diverge();
    bool copyEarlier(qint64 bytes);
    bool put(qint64 at, QByteArrayView bytes);

    QFile m_earlier;
    qint64 m_earlierSize = 0;
    QFile& m_copy;
    bool m_comparing = false;
    bool m_unchanged = false;
    // Every byte before it was written: a writer that seeks past it leaves a
    // gap, and the copy is written from then on.
    qint64 m_end = 0;
    // The bytes written that differ from the earlier file's, by where they
    // go, none overlapping another.
    std::map<qint64, QByteArray> m_held;
    qint64 m_heldBytes = 0;
    // The earlier file's bytes from m_windowStart on, read ahead.
    QByteArray m_window;
    qint64 m_windowStart = 0;
};

}  // namespace stitchbed
