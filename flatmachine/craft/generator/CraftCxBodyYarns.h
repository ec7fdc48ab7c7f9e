#pragma once

#include <optional>
#include <vector>

namespace velmar {

// The yarn carrier and the knitting direction of each line of one body half,
// line by line from the bottom up. Below the top zone the main carrier Yarn5
// and the second carrier Yarn3 take turns, in pairs of lines (Yarn5, Yarn5,
// Yarn3, Yarn3, ...) or line by line with YarnCross; from the top on only
// Yarn5 knits. The direction bit flips from line to line by the half's own
// rules. A single-system machine knits every line with Yarn5.
class CraftCxBodyYarns {
public:
    enum class Carrier { Yarn5, Yarn3 };

    struct Rules {
        bool right = false;
        bool singleSystem = false;
        bool oneYarn = false;
        bool yarnCross = true;
        bool yarn2Position = false;
        bool neckParts = false;
        bool wholePiece = true;
        // The half's first row and the first row of its top zone.
        int firstRow = 0;
        int topZone = 0;
        // The lines of the half below its neck (body rows less neck rows).
        int neckStart = 0;
    };

    // What one line brings besides its carrier.
    struct Line {
        Carrier carrier = Carrier::Yarn5;
        // The line is the first of the top.
        bool entersTop = false;
        // Entering the top gave the pending Yarn3 line (this row) to Yarn5;
        // the Yarn3 row then lies two rows lower.
        std::optional<int> releasedYarn3Row;
    };

    explicit CraftCxBodyYarns(const Rules& rules);

    // The next line, standing on absolute row `row` while the half is
    // `width` needles wide.
    Line NextLine(int row, int width);

    // The direction bit the next line knits in.
    bool Direction() const { return m_direction; }
    // Lines given so far.
    int Lines() const { return m_lines; }
    // The direction bit line `index` (from 0) was knitted in; false for a
    // line not yet given.
    bool DirectionOfLine(int index) const;
    bool InTop() const { return m_inTop; }
    // The last row knitted with Yarn3 (lowered on entering the top) and the
    // half's width then; both 0 while none was.
    int Yarn3Row() const { return m_yarn3Row; }
    int Yarn3Width() const { return m_yarn3Width; }

private:
    Carrier ChooseCarrier(int row) const;
    bool EntersTop(int row) const;
    void EnterTop(Line& line);
    void NextDirection(int row);
    void NextLeftDirection(int row);
    void NextRightDirection(int row);
    void NextSingleSystemDirection();
    // The parity rule of the top without neck parts.
    bool DirectionInTop() const;
    bool FlipsBelowTop(int row) const;
    void SetNeck(bool direction);

    Rules m_rules;
    bool m_direction = false;
    int m_lines = 0;
    bool m_inTop = false;
    bool m_topEntered = false;
    bool m_neck = false;
    bool m_yarn3Pending = false;
    bool m_yarn3Direction = false;
    int m_yarn3Row = 0;
    int m_yarn3Width = 0;
    std::vector<bool> m_directions;
};

}  // namespace velmar
