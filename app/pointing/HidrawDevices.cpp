/*
 * Finds the known pointing devices by reading the ids in each raw HID device's uevent text and
 * pairs each match with the path of its node, without opening that node.
 */
#include "app/pointing/HidrawDevices.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace tarvex {

std::optional<std::pair<std::uint16_t, std::uint16_t>> ParseHidId(const QString& uevent) {
    // The multiline option lets ^ and $ match at each line, because HID_ID need not be the first
    // line of the text.
    static const QRegularExpression line(
        uR"(^HID_ID=[0-9A-Fa-f]+:([0-9A-Fa-f]{1,8}):([0-9A-Fa-f]{1,8})\s*$)"_qs,
        QRegularExpression::MultilineOption);
    const QRegularExpressionMatch match = line.match(uevent);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool vendorOk = false;
    bool productOk = false;
    const uint vendor = match.captured(1).toUInt(&vendorOk, 16);
    const uint product = match.captured(2).toUInt(&productOk, 16);
    // Up to eight digits are matched but the ids are 16 bits wide: 0000C52B passes, while 00010000
    // is refused instead of being cut to 0.
    if (!vendorOk || !productOk || vendor > 0xFFFF || product > 0xFFFF) {
        return std::nullopt;
    }
    return std::pair{static_cast<std::uint16_t>(vendor), static_cast<std::uint16_t>(product)};
}

std::vector<HidrawDevice> ListAuxDevices(const HidrawFolders& folders) {
    QStringList names =
        QDir(folders.classFolder)
            .entryList({u"hidraw*"_qs}, QDir::Dirs | QDir::System | QDir::NoDotAndDotDot);
    // Numeric order puts hidraw2 before hidraw10. It matters because FindAuxDevice takes the first
    // device that opens.
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(names.begin(), names.end(), numeric);
    std::vector<HidrawDevice> found;
    for (const QString& name : names) {
        QFile uevent(folders.classFolder + u'/' + name + u"/device/uevent"_qs);
        if (!uevent.open(QIODevice::ReadOnly)) {
            continue;
        }
        const auto ids = ParseHidId(QString::fromLatin1(uevent.readAll()));
        const AuxKind kind = ids ? AuxKindOf(ids->first, ids->second) : AuxKind::None;
        if (kind != AuxKind::None) {
            found.push_back({kind, folders.deviceFolder + u'/' + name});
        }
    }
    return found;
}

}  // namespace tarvex
