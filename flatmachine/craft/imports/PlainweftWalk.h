#pragma once

namespace velmar {

// Where a walk along a Plainweft outline is: in a run up or down, and whether
// a flat step followed that run.
class PlainweftRun {
public:
    bool Started() const { return m_run != None; }
    bool Up() const { return m_run == Upwards; }
    bool Down() const { return m_run == Downwards; }
    bool FlatFollowed() const { return m_flat; }

    // Takes a step of `rows` (0 for a flat one), rows up when positive.
    void Take(int rows) {
        if (rows == 0) {
            m_flat = true;
            return;
        }
        m_run = rows > 0 ? Upwards : Downwards;
        m_flat = false;
    }

private:
    enum Run { None, Upwards, Downwards };
    Run m_run = None;
    bool m_flat = false;
};

}  // namespace velmar
