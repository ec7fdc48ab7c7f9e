#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

// A working copy of the compile's file set that starts writing its bytes to
// the disk while the compile goes on: whenever a run of bytes written since
// the last start has grown past `Stride`, the file hands it to the disk
// without waiting. The sync at the commit then waits only for what is left;
// what the file holds is the same.
namespace pellok {

class WriteBehindFile : public QFile {
public:
    static constexpr qint64 Stride = qint64{1} << 20;

    explicit WriteBehindFile(const QString& name);

protected:
    qint64 writeData(const char* data, qint64 length) override;

private:
    qint64 m_started = 0;  // bytes from the start of the file already handed to the disk
};

}  // namespace pellok
