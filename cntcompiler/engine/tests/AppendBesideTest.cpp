#include "cntcompiler/engine/AppendBeside.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <chrono>
#include <deque>
#include <future>

namespace pellok {
namespace {

using Bytes = std::vector<std::uint8_t>;

QByteArray AsArray(const Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())};
}

// A device whose writes wait until the test opens its gate, and fail when
// the gate stays shut for seconds.
class GatedDevice : public QBuffer {
public:
    explicit GatedDevice(QByteArray* bytes) : QBuffer(bytes), m_open(m_gate.get_future()) {}

    void Open() { m_gate.set_value(); }

protected:
    qint64 writeData(const char* data, qint64 length) override {
        if (m_open.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            return -1;
        }
        return QBuffer::writeData(data, length);
    }

private:
    std::promise<void> m_gate;
    std::shared_future<void> m_open;
};

TEST(AppendBesideTest, ChunksReachTheDeviceWholeAndInOrder) {
    QByteArray file;
    QBuffer device{&file};
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    AppendBeside writes;
    std::deque<Bytes> runs;  // stays in place while it is written
    QByteArray expected;
    for (std::size_t chunk = 0; chunk < 6; ++chunk) {
        AppendBeside::Runs started;
        for (std::size_t run = 0; run <= chunk % 3; ++run) {
            started.emplace_back(runs.emplace_back(1000 + 4096 * chunk + run, chunk * 3 + run));
            expected += AsArray(runs.back());
        }
        ASSERT_TRUE(writes.Start(device, started)) << chunk;
    }
    ASSERT_TRUE(writes.Settle());
    EXPECT_EQ(file, expected);
}

// The caller goes on while the device takes the chunk, and the next chunk
// queues behind it.
TEST(AppendBesideTest, StartReturnsWhileTheChunkIsUnderWay) {
    QByteArray file;
    GatedDevice device{&file};
    ASSERT_TRUE(device.open(QIODevice::WriteOnly));
    AppendBeside writes;
    const Bytes first(5000, 7);
    const Bytes second(3000, 8);
    ASSERT_TRUE(writes.Start(device, {first}));
    ASSERT_TRUE(writes.Start(device, {second}));
    device.Open();
    ASSERT_TRUE(writes.Settle());
    EXPECT_EQ(file, AsArray(first) + AsArray(second));
}

// A file that missed a chunk takes none after it, on any device.
TEST(AppendBesideTest, ARefusedChunkRefusesEveryLaterOne) {
    QByteArray readOnly;
    QBuffer refusing{&readOnly};
    ASSERT_TRUE(refusing.open(QIODevice::ReadOnly));
    QByteArray file;
    QBuffer taking{&file};
    ASSERT_TRUE(taking.open(QIODevice::WriteOnly));

    AppendBeside writes;
    const Bytes bytes(100, 1);
    ASSERT_TRUE(writes.Start(refusing, {bytes}));
    EXPECT_FALSE(writes.Settle());
    EXPECT_FALSE(writes.Start(taking, {bytes}));
    EXPECT_FALSE(writes.Settle());
    EXPECT_TRUE(file.isEmpty());

    // A chunk queued behind the refused one is not written either, and the
    // second start after the refused chunk's answers the refusal.
    AppendBeside queued;
    ASSERT_TRUE(queued.Start(refusing, {bytes}));
    EXPECT_TRUE(queued.Start(taking, {bytes}));
    EXPECT_FALSE(queued.Start(taking, {bytes}));
    EXPECT_FALSE(queued.Settle());
    EXPECT_TRUE(file.isEmpty());
}

}  // namespace
}  // namespace pellok
