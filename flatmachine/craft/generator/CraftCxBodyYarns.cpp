/*
 * Works out the knitting direction and yarn carrier of a body half, one line at a time. NextLine
 * has to be called once per line in knitting order, because the line count, the running direction
 * and the last Yarn3 line carry over between calls. Each call stores the direction settled by the
 * call before, then picks a carrier or enters the top, and last settles the direction for the line
 * after.
 */
#include "flatmachine/craft/generator/CraftCxBodyYarns.h"

namespace velmar {
namespace {

bool IsEven(int value) {
    return value % 2 == 0;
}

}  // namespace

CraftCxBodyYarns::CraftCxBodyYarns(const Rules& rules)
    : m_rules(rules), m_inTop(rules.singleSystem) {}

bool CraftCxBodyYarns::DirectionOfLine(int index) const {
    // Index 0 is the first line asked for; a line not yet asked for gives false, the same as a
    // recorded false.
    if (index < 0 || index >= static_cast<int>(m_directions.size())) {
        return false;
    }
    return m_directions[static_cast<std::size_t>(index)];
}

CraftCxBodyYarns::Line CraftCxBodyYarns::NextLine(int row, int width) {
    m_directions.push_back(m_direction);
    ++m_lines;
    Line line;
    if (m_rules.singleSystem) {
        NextSingleSystemDirection();
        return line;
    }
    // The right half is in the top from the zone's first row, even on an odd line; the left half
    // waits for EnterTop on an even one.
    if (m_rules.right && row >= m_rules.topZone) {
        m_inTop = true;
    }
    if (EntersTop(row)) {
        EnterTop(line);
    } else {
        line.carrier = ChooseCarrier(row);
    }
    NextDirection(row);
    if (line.carrier == Carrier::Yarn3) {
        m_yarn3Pending = true;
        // Taken after NextDirection, so this is the direction of the line following the Yarn3
        // line.
        m_yarn3Direction = m_direction;
        m_yarn3Row = row;
        m_yarn3Width = width;
    }
    return line;
}

// An even line at or above the top zone, or with one yarn any even line of
// the right half, enters the top once.
bool CraftCxBodyYarns::EntersTop(int row) const {
    if (m_topEntered || !IsEven(m_lines)) {
        return false;
    }
    return row >= m_rules.topZone || (m_rules.right && m_rules.oneYarn);
}

void CraftCxBodyYarns::EnterTop(Line& line) {
    line.entersTop = true;
    if (!m_rules.right) {
        m_inTop = true;
    }
    if (m_yarn3Pending && m_yarn3Direction) {
        line.releasedYarn3Row = m_yarn3Row;
        if (!m_rules.right || !m_rules.yarn2Position) {
            m_direction = !m_direction;
        }
        m_yarn3Pending = false;
        // Moving by two rows keeps the parity, so DirectionInTop is unaffected.
        m_yarn3Row -= 2;
    }
    m_topEntered = true;
}

// Without YarnCross, lines below the top zone go in pairs: 1 and 2 take Yarn5, 3 and 4 take Yarn3.
// With it, odd lines take Yarn5 and even lines Yarn3.
CraftCxBodyYarns::Carrier CraftCxBodyYarns::ChooseCarrier(int row) const {
    const int j = m_lines;
    if (m_topEntered || m_rules.oneYarn) {
        return Carrier::Yarn5;
    }
    if (!IsEven(j)) {
        const bool yarn5 = row >= m_rules.topZone || m_rules.yarnCross || j % 4 == 1;
        return yarn5 ? Carrier::Yarn5 : Carrier::Yarn3;
    }
    // An even line below the top zone.
    return m_rules.yarnCross || j % 4 == 0 ? Carrier::Yarn3 : Carrier::Yarn5;
}

void CraftCxBodyYarns::NextDirection(int row) {
    if (m_rules.right) {
        NextRightDirection(row);
    } else {
        NextLeftDirection(row);
    }
}

void CraftCxBodyYarns::NextLeftDirection(int row) {
    if (m_rules.oneYarn) {
        m_direction = !m_direction;
    } else if (!m_inTop || m_rules.neckParts) {
        if (FlipsBelowTop(row)) {
            m_direction = !m_direction;
        }
    } else {
        m_direction = DirectionInTop();
    }
}

void CraftCxBodyYarns::NextRightDirection(int row) {
    const int j = m_lines;
    const bool atNeck = j == m_rules.neckStart && m_rules.neckParts;
    if (m_rules.oneYarn) {
        if (atNeck) {
            SetNeck(true);
        } else if (j <= m_rules.neckStart || m_rules.wholePiece || m_neck) {
            m_direction = !m_direction;
        } else {
            // Reached once: SetNeck raises m_neck, and later lines alternate from there.
            SetNeck(false);
        }
        return;
    }
    if (m_inTop && !m_rules.neckParts) {
        m_direction = DirectionInTop();
        return;
    }
    if (m_rules.neckParts && m_inTop && m_topEntered && j > m_rules.neckStart) {
        if (m_neck) {
            m_direction = !m_direction;
        } else {
            SetNeck(false);
        }
    } else if (FlipsBelowTop(row)) {
        m_direction = !m_direction;
    }
    // Comes last so that it overrides a flip just made on this line.
    if (atNeck) {
        SetNeck(true);
    }
}

void CraftCxBodyYarns::NextSingleSystemDirection() {
    if (m_rules.right && m_lines == m_rules.neckStart && m_rules.neckParts) {
        SetNeck(true);
    } else {
        m_direction = !m_direction;
    }
}

bool CraftCxBodyYarns::DirectionInTop() const {
    return IsEven(m_lines - (m_yarn3Row - m_rules.firstRow));
}

// The left half flips on even lines with Yarn2Position and on odd lines
// without it, the right half the other way round; both on every line of the
// top zone.
bool CraftCxBodyYarns::FlipsBelowTop(int row) const {
    const bool odd = !IsEven(m_lines);
    const bool flipsOnOdd = m_rules.right == m_rules.yarn2Position;
    return odd == flipsOnOdd || row >= m_rules.topZone;
}

void CraftCxBodyYarns::SetNeck(bool direction) {
    m_neck = true;
    m_direction = direction;
}

}  // namespace velmar
