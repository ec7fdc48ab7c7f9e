/*
 * Lays the yarn settings out as one flat run of bytes: 16 positions, then 32 record heads of 256
 * bytes, 8208 in all.
 */
#include "flatmachine/yarn/MachineYarns.h"

namespace velmar {
namespace {

constexpr int kYsyYarnPositions = 16;
constexpr int kYsyRecordBytes = 256;

}  // namespace

QByteArray MachineYarns::YsyFile() const {
    QByteArray file;
    file.reserve(kYsyYarnPositions + kYsyRecordBytes * static_cast<int>(kYarnRecords));
    file.append(reinterpret_cast<const char*>(m_yarnPos.data()), kYsyYarnPositions);
    for (const YarnRecord& record : m_yarnSettings) {
        // The other 768 bytes of each record are left out.
        file.append(reinterpret_cast<const char*>(record.data()), kYsyRecordBytes);
    }
    return file;
}

}  // namespace velmar
