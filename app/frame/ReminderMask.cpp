/*
 * Turns a set of reminder bits into text, one bit per tick. OnSetFrameState edits the mask;
 * NextReminder looks at the bit under the index, moves the index on and hands a bit that is set to
 * reminderLines, which for bit 4 goes through supportLines.
 */
#include "app/frame/ReminderMask.h"

namespace tarvex {
namespace {

constexpr std::uint32_t kReminderCount = 5;

QStringList supportLines(int machineKind, const ReminderContacts& contacts) {
    QStringList lines{u"You can contact us by QQ group"_qs};
    // Kinds are counted from 1 and the array from 0, so kind 3 reads supportGroups[2]; other kinds
    // get no group line.
    if (machineKind >= 1 && machineKind <= 3) {
        lines.append(contacts.supportGroups[static_cast<std::size_t>(machineKind - 1)]);
    }
    if (machineKind == 2) {
        lines.append(QString());
    }
    return lines;
}

QStringList reminderLines(std::uint32_t bit, int machineKind, const ReminderContacts& contacts) {
    switch (bit) {
        case 1:
            return {u"You can download the lastest version from"_qs, contacts.servicePage};
        case 2:
            return {u"There is new version"_qs};
        case 4:
            return supportLines(machineKind, contacts);
        case 8:
            return {u"You can read manual by install PDF reader"_qs};
        default:
            return {u"You can look at new function by update histoy"_qs};
    }
}

}  // namespace

std::intptr_t ReminderMask::OnSetFrameState(std::uintptr_t operation, std::intptr_t bits) {
    const auto mask = static_cast<std::uint32_t>(bits);
    if (operation == 1) {
        m_dwReminderMask |= mask;
    } else if (operation == 2) {
        m_dwReminderMask &= ~mask;
    }
    return 0;
}

std::optional<QStringList> ReminderMask::NextReminder(int machineKind,
                                                      const ReminderContacts& contacts) {
    if (m_dwReminderMask == 0) {
        return std::nullopt;
    }
    const std::uint32_t bit = 1U << m_nReminderIndex;
    m_nReminderIndex = (m_nReminderIndex + 1) % kReminderCount;
    // A bit that is not set still uses up its tick. With the starting mask 24 and index 0, three
    // calls give nothing, the fourth answers for 8 and the fifth for 16.
    if ((m_dwReminderMask & bit) == 0) {
        return std::nullopt;
    }
    return reminderLines(bit, machineKind, contacts);
}

}  // namespace tarvex
