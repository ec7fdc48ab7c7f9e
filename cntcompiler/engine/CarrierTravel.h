#pragma once

#include "cntcompiler/engine/CompileState.h"

// Which side of the bed each yarn carrier stands on, and its travel with
// the passes: a carrier knits only in a pass that starts from its side, odd
// pages from the left, even pages from the right.
namespace pellok {

class CarrierTravel {
public:
    explicit CarrierTravel(CompileState& state);

    // Both carriers of the byte (high and low nibble) or neither: moves them
    // when both stand on the starting side. Records the byte as the current
    // pair first. A byte of 0 answers false.
    bool MoveCarrierPair(int carrierByte, int pageNumber);

    // The low-nibble carrier, then the high one, each moved when it and
    // everything before it passed; a failing high carrier leaves the low
    // one moved.
    bool MoveCarriers(int carrierByte, int pageNumber);

    // The side test of both carriers, without moving them.
    bool CarriersReady(int carrierByte, int pageNumber) const;

    // The given carrier, or with 0 the first pair of the history that can
    // travel in this pass; sets the current pair.
    bool TakeHistoryCarriers(int pageNumber, int carrier);

    void RotateCarrierHistory();

private:
    bool StandsReady(int carrier, int pageNumber) const;
    void MoveAcross(int carrier, int pageNumber);

    CompileState& m_state;
};

}  // namespace pellok
