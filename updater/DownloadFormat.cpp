/*
 * Turns a download record into the texts of its grid row, with integer arithmetic throughout. It
 * changes nothing in the record, and leaves a value unset where the record gives no basis for a
 * new one.
 */
#include "updater/DownloadFormat.h"

namespace zdupdate {
namespace {

bool isStatus(const DownloadFileInfo& rec, const char16_t* status) {
    return rec.strStatus.compare(QString::fromUtf16(status), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString FormatByteSize(std::uint32_t n) {
    // Takes the whole megabytes, then the kilobytes left over as tenths: 1572864 bytes give 1 and
    // 512, and 512 * 10 >> 10 is 5, so "1.5 MB".
    if (n >= 0x100000) {
        return QStringLiteral("%1.%2 MB").arg(n >> 20).arg((((n >> 10) & 0x3FF) * 10) >> 10);
    }
    if (n >= 1024) {
        return QStringLiteral("%1.%2 KB").arg((n >> 10) & 0x3FF).arg(((n & 0x3FF) * 10) >> 10);
    }
    return QStringLiteral("%1 B").arg(n);
}

QString FormatSeconds(std::uint32_t s) {
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QChar(u'0'))
        .arg((s % 3600) / 60, 2, 10, QChar(u'0'))
        .arg(s % 60, 2, 10, QChar(u'0'));
}

DownloadRowTexts FormatDownloadRow(const DownloadFileInfo& rec) {
    DownloadRowTexts row;
    const std::uint32_t elapsed = rec.dwLastTick - rec.dwStartTick;
    row.size = rec.dwTotal == 0 ? QStringLiteral("Unknown") : FormatByteSize(rec.dwTotal);
    row.done = FormatByteSize(rec.dwDone);
    row.status = rec.strStatus;
    if (rec.dwLastSpan != 0) {
        row.currentSpeed =
            isStatus(rec, kStatusDownloading)
                ? FormatByteSize(rec.dwLastBytes / rec.dwLastSpan * 1000) + QStringLiteral("/S")
                : QStringLiteral("---");
    }
    if (rec.dwLastTick > rec.dwStartTick) {
        row.averageSpeed = FormatByteSize(rec.dwDone / elapsed * 1000) + QStringLiteral("/S");
    }
    // Scales the time used by the bytes left: with 1000 of 3000 bytes done in 4000 ms, 2000 * 4 /
    // 1000 gives 8 seconds. The product needs 64 bits, and zero bytes done must not become the
    // divisor.
    row.restTime =
        rec.dwDone < rec.dwTotal && rec.dwDone != 0
            ? FormatSeconds(static_cast<std::uint32_t>(std::uint64_t{rec.dwTotal - rec.dwDone} *
                                                       (elapsed / 1000) / rec.dwDone))
            : QStringLiteral("---");
    row.usedTime = FormatSeconds(elapsed / 1000);
    // Must come first: the next branch divides by dwTotal, which is then known not to be zero.
    if (isStatus(rec, kStatusComplete) && rec.dwTotal == 0) {
        row.progress = 100;  // a whole file of no bytes
    } else if (rec.dwDone < rec.dwTotal || isStatus(rec, kStatusComplete)) {
        row.progress = static_cast<int>(std::uint64_t{rec.dwDone} * 100 / rec.dwTotal);
    }
    return row;
}

}  // namespace zdupdate
