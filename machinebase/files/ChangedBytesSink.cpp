/*
 * Compares a new file's bytes with the earlier file's as they are written, and puts nothing into
 * the working copy while it may still come out the same. A write is cut into stretches that match,
 * which drop what was held at their place, and runs that differ, which are held in memory. Too
 * much held, a gap past the end, or a difference left at finish() makes the sink diverge: earlier
 * bytes are copied up to the new end, held runs go over them, and later writes go straight to the
 * copy. The sink does not go back to comparing.
 */
#include "machinebase/files/ChangedBytesSink.h"

#include "platform/archive/ArchiveFile.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace stitchbed {
namespace {

// The earlier file is read in pieces of this size, both for comparing and
// for copying what matched; an encoder writes in much smaller ones. Bytes
// held that differ past this much are a changed file: the copy takes them.
constexpr qint64 kPieceBytes = qint64{1} << 20;
// As many runs of differing bytes are held at most.
constexpr std::size_t kMostHeldRuns = 256;
// Fewer matching bytes than these between two that differ stay in one run.
constexpr qint64 kRunGapBytes = 64;

}  // namespace

ChangedBytesSink::ChangedBytesSink(const QString& earlier, QFile& copy)
    : m_earlier(earlier), m_copy(copy) {
    const QFileInfo info(earlier);
    m_comparing = info.isFile() && !info.isSymLink() &&
                  m_earlier.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_earlierSize = m_comparing ? m_earlier.size() : 0;
    // Unbuffered, so that a write reaches writeData() at once, where pos() is still the place the
    // write starts at.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool ChangedBytesSink::finish() {
    // A run is held whole, with the few matching bytes inside it, so one
    // whose differing bytes were all written again matches now.
    std::erase_if(m_held, [this](const auto& run) {
        return m_comparing && matchingBytes(run.first, run.second) == run.second.size();
    });
    // The sizes are compared too: a new file that only ends earlier has nothing held, yet is not
    // the earlier file.
    if (m_comparing && m_held.empty() && m_end == m_earlierSize) {
        m_unchanged = true;
        return true;
    }
    // Bytes held, or the earlier file goes on past the new one's end.
    return !m_comparing || diverge();
}

qint64 ChangedBytesSink::readData(char*, qint64) {
    return -1;
}

qint64 ChangedBytesSink::writeData(const char* data, qint64 size) {
    qint64 at = pos();
    QByteArrayView bytes(data, size);
    // Done before m_end grows, so that the copy takes earlier bytes up to the old end only and
    // none of them land in the gap.
    if (m_comparing && at > m_end && !diverge()) {
        return -1;
    }
    m_end = std::max(m_end, at + size);
    while (m_comparing && !bytes.isEmpty()) {
        const qint64 same = matchingBytes(at, bytes);
        release(at, at + same);
        const QByteArrayView different =
            bytes.sliced(same).first(differingBytes(at + same, bytes.sliced(same)));
        hold(at + same, different);
        at += same + different.size();
        bytes = bytes.sliced(same + different.size());
        if ((m_heldBytes > kPieceBytes || m_held.size() > kMostHeldRuns) && !diverge()) {
            return -1;
        }
    }
    // Bytes are left here only when the sink has diverged, before this write or in the loop above;
    // `at` is then the place of the first one not yet compared.
    return bytes.isEmpty() || put(at, bytes) ? size : -1;
}

QByteArrayView ChangedBytesSink::earlierAt(qint64 at) {
    const bool inWindow = at >= m_windowStart && at < m_windowStart + m_window.size();
    if (!inWindow) {
        m_windowStart = at;
        m_window.resize(kPieceBytes);
        // A failed read leaves an empty window, which the callers take like the earlier file's
        // end: the bytes count as different.
        const qint64 got = m_earlier.seek(at) ? m_earlier.read(m_window.data(), kPieceBytes) : -1;
        m_window.resize(std::max<qint64>(got, 0));
    }
    return QByteArrayView(m_window).sliced(std::min(at - m_windowStart, m_window.size()));
}

qint64 ChangedBytesSink::matchingBytes(qint64 at, QByteArrayView bytes) {
    qint64 same = 0;
    while (same < bytes.size()) {
        const QByteArrayView earlier = earlierAt(at + same);
        const qint64 count = std::min(bytes.size() - same, earlier.size());
        const char* from = bytes.data() + same;
        if (count == 0) {
            break;
        }
        if (std::memcmp(from, earlier.data(), static_cast<std::size_t>(count)) != 0) {
            return same + (std::mismatch(from, from + count, earlier.data()).first - from);
        }
        same += count;
    }
    return same;
}

qint64 ChangedBytesSink::differingBytes(qint64 at, QByteArrayView bytes) {
    // The run ends behind its last differing byte. With differences at 0 and 64, the 63 matching
    // bytes between them stay inside and the run is 65 long; with differences at 0 and 65, the
    // 64th match in a row ends the search and the run is 1 long.
    qint64 run = 0;
    qint64 matchingInARow = 0;
    for (qint64 i = 0; i < bytes.size();) {
        const QByteArrayView earlier = earlierAt(at + i);
        if (earlier.isEmpty()) {
            return bytes.size();
        }
        const qint64 count = std::min(bytes.size() - i, earlier.size());
        for (qint64 k = 0; k < count; ++k, ++i) {
            if (bytes[i] != earlier[k]) {
                run = i + 1;
                matchingInARow = 0;
            } else if (++matchingInARow == kRunGapBytes) {
                return run;
            }
        }
    }
    return run;
}

void ChangedBytesSink::hold(qint64 at, QByteArrayView bytes) {
    release(at, at + bytes.size());
    if (!bytes.isEmpty()) {
        // emplace() keeps an entry already at its key, so the release above must come first. The
        // bytes are copied, as the writer may reuse its buffer after the write.
        m_held.emplace(at, bytes.toByteArray());
        m_heldBytes += bytes.size();
    }
}

void ChangedBytesSink::release(qint64 from, qint64 to) {
    // The run before the lower bound is looked at too, as it may reach into the range. Holding 0
    // to 511 and releasing from 44 up to 52 leaves 44 bytes at 0 and 460 at 52, and takes
    // m_heldBytes from 512 to 504.
    auto held = m_held.lower_bound(from);
    if (held != m_held.begin() && std::prev(held)->first + std::prev(held)->second.size() > from) {
        --held;
    }
    while (held != m_held.end() && held->first < to) {
        const qint64 start = held->first;
        const QByteArray bytes = std::move(held->second);
        m_heldBytes -= bytes.size();
        held = m_held.erase(held);
        // The parts outside the range stay held.
        if (start < from) {
            m_held.emplace(start, bytes.first(from - start));
            m_heldBytes += from - start;
        }
        if (start + bytes.size() > to) {
            held = m_held.emplace(to, bytes.sliced(to - start)).first;
            m_heldBytes += held->second.size();
            ++held;
        }
    }
}

bool ChangedBytesSink::diverge() {
    m_comparing = false;
    m_window.clear();
    if (!copyEarlier(std::min(m_end, m_earlierSize))) {
        return false;
    }
    for (const auto& [at, bytes] : m_held) {
        if (!put(at, bytes)) {
            return false;
        }
    }
    m_held.clear();
    m_heldBytes = 0;
    return true;
}

bool ChangedBytesSink::copyEarlier(qint64 bytes) {
    if (!m_earlier.seek(0)) {
        setErrorString(m_earlier.errorString());
        return false;
    }
    QByteArray piece(kPieceBytes, Qt::Uninitialized);
    for (qint64 at = 0; at < bytes;) {
        const qint64 got = m_earlier.read(piece.data(), std::min(bytes - at, kPieceBytes));
        if (got <= 0) {
            setErrorString(m_earlier.errorString());
            return false;
        }
        if (!put(at, QByteArrayView(piece.constData(), got))) {
            return false;
        }
        at += got;
    }
    return true;
}

bool ChangedBytesSink::put(qint64 at, QByteArrayView bytes) {
    if ((m_copy.pos() != at && !m_copy.seek(at)) || !platform::writeWhole(m_copy, bytes)) {
        setErrorString(m_copy.errorString());
        return false;
    }
    return true;
}

}  // namespace stitchbed
