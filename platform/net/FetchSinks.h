#pragma once

#include "platform/net/HttpFetch.h"
#include "platform/support/Export.h"

#include <QByteArray>
#include <QSaveFile>
#include <QTemporaryFile>

#include <memory>

namespace platform {

// Keeps the body in memory. A body of unannounced length is spooled through
// a temporary file of the temporary folder ("foo" and a unique ending),
// removed once the body is read back.
class VEK_EXPORT MemorySink : public FetchSink {
public:
    bool begin(qint64 announced) override;
    bool append(QByteArrayView bytes) override;
    bool finish() override;

    // The whole body once finished.
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    std::unique_ptr<QTemporaryFile> m_spool;
};

// Writes the body to a file that replaces `target` only once the whole body
// is in; until then, and after any failure, the old file stays as it was.
class VEK_EXPORT FileSink : public FetchSink {
public:
    explicit FileSink(const QString& target);

    bool begin(qint64 announced) override;
    bool append(QByteArrayView bytes) override;
    bool finish() override;

    qint64 written() const { return m_written; }

private:
    QSaveFile m_file;
    qint64 m_written = 0;
};

}  // namespace platform
