#include "cntcompiler/engine/CarrierTravel.h"

#include <gtest/gtest.h>

#include <string>

namespace pellok {
namespace {

class CarrierTravelTest : public ::testing::Test {
protected:
    // Sides of carriers 1, 2, ... as letters; the rest have none.
    void Stand(const std::string& sides) {
        m_state.carrierSide = {};
        for (std::size_t i = 0; i < sides.size(); ++i) {
            m_state.carrierSide[i] = static_cast<std::uint8_t>(sides[i]);
        }
    }
    std::string Sides(std::size_t count) const {
        return std::string(m_state.carrierSide.begin(),
                           m_state.carrierSide.begin() + static_cast<std::ptrdiff_t>(count));
    }

    CompileSettings m_settings;
    CompileState m_state{m_settings, false};
    CarrierTravel m_travel{m_state};
};

TEST_F(CarrierTravelTest, NoCarrierIsReadyButNeverMoves) {
    EXPECT_TRUE(m_travel.CarriersReady(0, 1));
    EXPECT_FALSE(m_travel.MoveCarrierPair(0, 1));
    EXPECT_FALSE(m_travel.MoveCarriers(0, 1));
}

TEST_F(CarrierTravelTest, PairsMoveWholeOrNotAtAll) {
    struct Case {
        const char* start;
        int page;
        bool pairMoves;
        const char* afterPair;
        bool carriersMove;
        const char* afterCarriers;
    };
    // Carrier byte 0x21: carrier 1 low, carrier 2 high.
    const Case cases[] = {
        {"LL", 1, true, "RR", true, "RR"},
        {"LL", 2, false, "LL", false, "LL"},
        {"LR", 1, false, "LR", false, "RR"},  // the low carrier went before the high one failed
        {"RR", 2, true, "LL", true, "LL"},
        {"L?", 1, false, "L?", false, "R?"},  // no known side never passes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " page " + std::to_string(c.page));
        Stand(c.start);
        EXPECT_EQ(m_travel.MoveCarrierPair(0x21, c.page), c.pairMoves);
        EXPECT_EQ(Sides(2), c.afterPair);
        EXPECT_EQ(m_state.currentCarrierPair, 0x21);
        Stand(c.start);
        m_state.currentCarrierPair = 0;
        EXPECT_EQ(m_travel.MoveCarriers(0x21, c.page), c.carriersMove);
        EXPECT_EQ(Sides(2), c.afterCarriers);
        EXPECT_EQ(m_state.currentCarrierPair, 0);
    }
}

TEST_F(CarrierTravelTest, HistoryGivesTheFirstPairThatCanTravel) {
    Stand("LRLLLLLLLL");
    m_state.carrierHistory = {0x0102, 0x0A03, 0x0405};  // newest 1+2 cannot: 2 stands right
    EXPECT_TRUE(m_travel.TakeHistoryCarriers(1, 0));
    EXPECT_EQ(m_state.currentCarrierPair, 0x23);  // carrier 10 is named 2 in the mask
    EXPECT_EQ(m_state.carrierSide[9], 'R');       // but travels under its own side
    EXPECT_EQ(Sides(5), "LRRLL");                 // the oldest pair stays
}

TEST_F(CarrierTravelTest, HistoryWithoutATravellingPairMovesNothing) {
    Stand("RR");
    m_state.carrierHistory = {0x0102, 0, 0x0201};
    EXPECT_FALSE(m_travel.TakeHistoryCarriers(1, 0));
    EXPECT_EQ(Sides(2), "RR");
    EXPECT_EQ(m_state.currentCarrierPair, 0x21);

    EXPECT_TRUE(m_travel.TakeHistoryCarriers(2, 0x12));  // a given carrier: low four bits
    EXPECT_EQ(m_state.currentCarrierPair, 2);
    EXPECT_EQ(Sides(2), "RL");
}

// A slot's carrier 0 names no carrier and passes; a carrier whose side
// entry is 0 stands nowhere and keeps its pair out of every pass.
TEST_F(CarrierTravelTest, HistoryCarrierWithoutASideNeverTravels) {
    Stand("L");
    m_state.carrierHistory = {0x0102, 0x0100, 0};  // carrier 2 has side entry 0
    EXPECT_TRUE(m_travel.TakeHistoryCarriers(1, 0));
    EXPECT_EQ(m_state.currentCarrierPair, 0x10);  // the middle slot: carrier 1 alone
    EXPECT_EQ(m_state.carrierSide[0], 'R');
    EXPECT_EQ(m_state.carrierSide[1], 0);
}

TEST_F(CarrierTravelTest, RotationKeepsEveryPairWhole) {
    m_state.carrierHistory = {0x0102, 0x0304, 0x0506};
    m_travel.RotateCarrierHistory();
    EXPECT_EQ(m_state.carrierHistory, (std::array<int, 3>{0x0304, 0x0506, 0x0102}));
}

}  // namespace
}  // namespace pellok
