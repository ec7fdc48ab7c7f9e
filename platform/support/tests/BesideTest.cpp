/*
 * Queues fifty pieces of work on one BesideThread and checks, once that object is gone, that they
 * ran in order on a single other thread and that their futures still give the results.
 */
#include "platform/support/Beside.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>
#include <thread>
#include <vector>

namespace {

TEST(BesideThread, DoesEveryPieceInTheOrderGivenOnOneThreadOfItsOwn) {
    constexpr int Pieces = 50;
    std::vector<int> done;
    std::set<std::thread::id> threads;
    std::vector<std::future<int>> results;
    {
        platform::BesideThread beside;
        for (int piece = 0; piece < Pieces; ++piece) {
            results.push_back(beside.start([&, piece] {
                // The last piece takes long: the thread must still be at it
                // when its owner goes.
                if (piece == Pieces - 1) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                done.push_back(piece);
                threads.insert(std::this_thread::get_id());
                return piece * piece;
            }));
        }
        EXPECT_EQ(results[7].get(), 49);
    }
    // `done` and `threads` have no lock of their own: they are read only from here on, after the
    // inner scope has destroyed `beside`, by which time all fifty pieces must have run.
    ASSERT_EQ(done.size(), static_cast<std::size_t>(Pieces));
    for (int piece = 0; piece < Pieces; ++piece) {
        EXPECT_EQ(done[static_cast<std::size_t>(piece)], piece);
    }
    EXPECT_EQ(threads.size(), 1U);
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
    EXPECT_EQ(results.back().get(), (Pieces - 1) * (Pieces - 1));
}

}  // namespace
