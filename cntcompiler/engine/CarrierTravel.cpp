/*
 * Decides by the parity of the page number whether yarn carriers can travel in a pass, and changes
 * their side in the shared carrierSide table when they do. Some methods test a whole pair before
 * moving it, others test and move one carrier after the other. A move changes what the next test
 * sees, so passes must be handled in page order.
 */
#include "cntcompiler/engine/CarrierTravel.h"

#include <algorithm>

namespace pellok {
namespace {

constexpr std::uint8_t Left = 'L';
constexpr std::uint8_t Right = 'R';

std::uint8_t StartSide(int pageNumber) {
    return pageNumber % 2 != 0 ? Left : Right;
}
std::uint8_t FarSide(int pageNumber) {
    return pageNumber % 2 != 0 ? Right : Left;
}

int LowCarrier(int carrierByte) {
    return carrierByte & 0x0F;
}
int HighCarrier(int carrierByte) {
    return (carrierByte >> 4) & 0x0F;
}

// Carriers 9 to 16 are named by 1 to 8 in the yarn mask.
int MaskCarrier(int carrier) {
    return carrier > 8 ? carrier - 8 : carrier;
}

}  // namespace

CarrierTravel::CarrierTravel(CompileState& state) : m_state(state) {}

// A carrier outside the table has no side and never passes.
bool CarrierTravel::StandsReady(int carrier, int pageNumber) const {
    // 0 is an empty nibble or half of a history pair. It counts as ready, so that a single carrier
    // can pass as a pair.
    if (carrier == 0) {
        return true;
    }
    if (carrier < 1 || carrier > static_cast<int>(CarrierCount)) {
        return false;
    }
    return m_state.carrierSide[static_cast<std::size_t>(carrier - 1)] == StartSide(pageNumber);
}

void CarrierTravel::MoveAcross(int carrier, int pageNumber) {
    if (carrier >= 1 && carrier <= static_cast<int>(CarrierCount)) {
        m_state.carrierSide[static_cast<std::size_t>(carrier - 1)] = FarSide(pageNumber);
    }
}

bool CarrierTravel::MoveCarrierPair(int carrierByte, int pageNumber) {
    m_state.currentCarrierPair = carrierByte;
    if (carrierByte == 0 || !CarriersReady(carrierByte, pageNumber)) {
        return false;
    }
    // Both were tested before either moves, so a byte that names one carrier twice, such as 0x33,
    // succeeds here but not in MoveCarriers.
    for (const int carrier : {HighCarrier(carrierByte), LowCarrier(carrierByte)}) {
        if (carrier != 0) {
            MoveAcross(carrier, pageNumber);
        }
    }
    return true;
}

bool CarrierTravel::MoveCarriers(int carrierByte, int pageNumber) {
    bool moved = carrierByte != 0;
    for (const int carrier : {LowCarrier(carrierByte), HighCarrier(carrierByte)}) {
        if (carrier == 0) {
            continue;
        }
        // The high carrier is tested after the low one has moved: 0x33 on page 1 takes carrier 3
        // from left to right, then finds it away from the starting side and answers false.
        moved = moved && StandsReady(carrier, pageNumber);
        if (moved) {
            MoveAcross(carrier, pageNumber);
        }
    }
    return moved;
}

bool CarrierTravel::CarriersReady(int carrierByte, int pageNumber) const {
    return StandsReady(HighCarrier(carrierByte), pageNumber) &&
           StandsReady(LowCarrier(carrierByte), pageNumber);
}

bool CarrierTravel::TakeHistoryCarriers(int pageNumber, int carrier) {
    const int single = carrier & 0x0F;
    if (single != 0) {
        m_state.currentCarrierPair = single;
        return MoveCarriers(single, pageNumber);
    }
    for (const int pair : m_state.carrierHistory) {
        const int first = (pair >> 8) & 0xFF;
        const int second = pair & 0xFF;
        // Sides are tested with the full numbers, but the current pair has one nibble for each
        // carrier: 0x090A, carriers 9 and 10, is recorded as 0x12. If no pair can travel, the last
        // one read stays recorded.
        m_state.currentCarrierPair = MaskCarrier(first) * 16 + MaskCarrier(second);
        if (m_state.currentCarrierPair == 0 || !StandsReady(first, pageNumber) ||
            !StandsReady(second, pageNumber)) {
            continue;
        }
        for (const int travelling : {first, second}) {
            if (travelling != 0) {
                MoveAcross(travelling, pageNumber);
            }
        }
        return true;
    }
    return false;
}

// The former newest pair goes to the oldest slot whole: keeping only its
// second carrier would leave a two-carrier row with one.
void CarrierTravel::RotateCarrierHistory() {
    auto& history = m_state.carrierHistory;
    // The second entry comes to the front, where the next search of TakeHistoryCarriers starts.
    std::rotate(history.begin(), history.begin() + 1, history.end());
}

}  // namespace pellok
