#pragma once

#include "platform/support/Beside.h"
#include "platform/support/RegularFile.h"

#include <QByteArray>
#include <QString>

#include <future>
#include <map>
#include <variant>

// Reads of whole input files started on threads beside the compile's, so
// that the side files come into memory while the pattern itself is read:
// copying tens of megabytes out of the page cache, into pages the system
// clears first, is most of what reading the inputs costs, and one thread
// does it at the speed of one processor. Each read is what its file held
// when it was read, as for one done at once; its thread ends with it.
namespace pellok {

class InputReadAhead {
public:
    using Read = std::variant<QByteArray, platform::RegularFileFault>;

    // Starts reading the regular file at `path`, whole when it holds at most
    // `maxBytes`; a path started already is not read again.
    void Start(const QString& path, qint64 maxBytes);

    // The read of `path` started before, waited for; else one done now.
    Read Take(const QString& path, qint64 maxBytes);

private:
    std::map<QString, std::future<Read>> m_started;
};

}  // namespace pellok
