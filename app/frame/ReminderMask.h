#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>

namespace tarvex {

// Whom the reminders name.
struct ReminderContacts {
    QString servicePage;
    // The support group numbers of the underwear, flat and silk-stocking kinds.
    std::array<QString, 3> supportGroups;
};

// The bits that choose the texts of the update reminder: 1 server not
// readable, 2 newer version found, 4 a compile started; 8 and 16 at start.
class ReminderMask {
public:
    // Operation 1 sets the bits, 2 clears them, anything else changes
    // nothing. Answers 0.
    std::intptr_t OnSetFrameState(std::uintptr_t operation, std::intptr_t bits);
    std::uint32_t value() const { return m_dwReminderMask; }
    std::uint32_t index() const { return m_nReminderIndex; }

    // One reminder tick: the lines (base texts) of the reminder of bit
    // 1 << index when the mask holds it, else nothing; then the index moves
    // on, from 4 back to 0, unless the mask is 0. The support line of bit 4
    // names the group of `machineKind`.
    std::optional<QStringList> NextReminder(int machineKind, const ReminderContacts& contacts);

private:
    std::uint32_t m_dwReminderMask = 24;
    std::uint32_t m_nReminderIndex = 0;
};

}  // namespace tarvex
