/*
 * Checks decoding, scaling, burst timing and the device's life from plugging to unplugging. The
 * first tests call the functions and AuxBurst directly with made-up times. The device tests build
 * class and device folders in a temporary directory, with FIFOs standing for the nodes, and drive
 * polls, folder changes and the apply timer's action by direct calls. No test has to wait for a
 * timer or a watcher signal.
 */
#include "app/frame/FrameTimers.h"
#include "app/pointing/AuxMotion.h"
#include "app/pointing/AuxPointingDevice.h"
#include "app/pointing/HidrawDevices.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace tarvex {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(AuxMotion, ReportsDecodeByKindLengthAndId) {
    EXPECT_EQ(AuxKindOf(0x0E00, 0x0300), AuxKind::Immediate);
    EXPECT_EQ(AuxKindOf(0x2047, 0x0304), AuxKind::Smoothed);
    // Both numbers occur in known pairs, but not together, so the pair has to match as a whole.
    EXPECT_EQ(AuxKindOf(0x2047, 0x0300), AuxKind::None);

    // Kind 1: x from bytes 1 and 2, y from bytes 3 and 7.
    const Bytes immediate{1, 0x07, 0x02, 0xFF, 0, 0, 0, 0x01};
    EXPECT_EQ(DecodeAuxReport(AuxKind::Immediate, immediate, false), (AuxMotion{5, -2}));
    EXPECT_EQ(DecodeAuxReport(AuxKind::Immediate, immediate, true), (AuxMotion{-5, -2}))
        << "\"AuxDirection\" reverses x only";
    Bytes otherId = immediate;
    otherId[0] = 2;
    EXPECT_EQ(DecodeAuxReport(AuxKind::Immediate, otherId, false), std::nullopt);
    // Nine bytes of 1 carry the right id, so only the length can refuse them.
    EXPECT_EQ(DecodeAuxReport(AuxKind::Immediate, Bytes(9, 1), false), std::nullopt);

    // Kind 2: x from bytes 3 and 1, y from bytes 2 and 4, then negated.
    const Bytes smoothed{0, 0x01, 0x03, 0x04, 0x00, 0, 0, 0, 0};
    // Here 0x04 ^ 0x01 gives 5, and 0x03 ^ 0x00 gives 3, which decoding then negates.
    EXPECT_EQ(DecodeAuxReport(AuxKind::Smoothed, smoothed, false), (AuxMotion{5, -3}));
    EXPECT_EQ(DecodeAuxReport(AuxKind::Smoothed, Bytes(8, 0), false), std::nullopt);
}

TEST(AuxMotion, SensitivityScalesAndTheLargerAxisWins) {
    struct Case {
        AuxMotion motion;
        int sensitive;
        std::optional<AuxMotion> scrolled;
    };
    // The factor is 0.5 at 0, 1 at 50 and 2 at 150. {4, -2} at 0 becomes 2 and -1 before y is
    // dropped, and {-3, 1} becomes -1 and 0, where rounding down would have given -2.
    for (const Case& c : {
             Case{{4, 0}, 50, AuxMotion{4, 0}},
             Case{{4, -2}, 0, AuxMotion{2, 0}},      // halved
             Case{{1, 1}, 0, std::nullopt},          // one unit truncates to 0
             Case{{-3, 1}, 0, AuxMotion{-1, 0}},     // toward zero
             Case{{3, -5}, 150, AuxMotion{0, -10}},  // doubled
             Case{{3, 3}, 50, AuxMotion{3, 3}},      // equal axes both stay
             Case{{0, 0}, 150, std::nullopt},
         }) {
        EXPECT_EQ(ScaleAuxMotion(c.motion, c.sensitive), c.scrolled)
            << c.motion.x << ',' << c.motion.y << " at " << c.sensitive;
    }
}

// The burst's callback holds the address of this object, so the object has to stay where it was
// made. The mutex inside AuxBurst already rules out copying and moving it.
struct Applied {
    std::vector<AuxMotion> motions;
    AuxBurst burst{[this](AuxMotion motion) { motions.push_back(motion); }};
};

TEST(AuxBurst, SteadyReportsApplyInBurstsOfOneHundredThirtyMs) {
    Applied applied;
    std::vector<std::int64_t> appliedAt;
    for (std::int64_t now = 0; now <= 300; now += 10) {
        const std::size_t before = applied.motions.size();
        // The return value has to agree with the callback: true exactly when this report has
        // applied nothing.
        const bool waits = applied.burst.AccumulateAuxMotion({2, 1}, now);
        if (applied.motions.size() != before) {
            appliedAt.push_back(now);
        }
        EXPECT_EQ(waits, applied.motions.size() == before) << now;
    }
    // The first burst starts at 0 and ends at 130. The report at 140 starts the second, which
    // therefore ends at 270.
    EXPECT_EQ(appliedAt, (std::vector<std::int64_t>{130, 270}));
    // 14 reports each, more horizontal than vertical: only x.
    ASSERT_EQ(applied.motions.size(), 2U);
    // Fourteen reports of 2 make 28. The 14 summed on y are dropped because the trend leans to x.
    EXPECT_EQ(applied.motions[0], (AuxMotion{28, 0}));
    EXPECT_EQ(applied.motions[1], (AuxMotion{28, 0}));
    // Reports 280 to 300 wait for timer 239, once.
    applied.burst.ApplyAuxMotion();
    // The second call finds nothing pending and must not reach the callback, so the count below
    // stays at 3.
    applied.burst.ApplyAuxMotion();
    ASSERT_EQ(applied.motions.size(), 3U);
    EXPECT_EQ(applied.motions[2], (AuxMotion{6, 0}));
}

TEST(AuxBurst, AGapOfEightyMsOrMoreResetsTheTrend) {
    Applied reset;
    EXPECT_TRUE(reset.burst.AccumulateAuxMotion({1, 3}, 1000));
    // The gap is 100 ms, which clears the trend, yet only 100 ms of the burst have passed, so the
    // sum still waits.
    EXPECT_TRUE(reset.burst.AccumulateAuxMotion({5, 0}, 1100));
    reset.burst.ApplyAuxMotion();
    EXPECT_EQ(reset.motions, (std::vector<AuxMotion>{{6, 3}})) << "no trend: both axes";

    Applied kept;
    kept.burst.AccumulateAuxMotion({1, 3}, 1000);
    // A gap of 79 ms is the longest that keeps the trend. It then stands at {6, 3}, so x wins and
    // y is dropped.
    kept.burst.AccumulateAuxMotion({5, 0}, 1079);
    kept.burst.ApplyAuxMotion();
    EXPECT_EQ(kept.motions, (std::vector<AuxMotion>{{6, 0}}));
}

// A device folder and a class folder as the kernel lays them out, with FIFOs
// for device nodes.
class AuxDeviceTest : public StartedStore {
protected:
    void SetUp() override {
        StartedStore::SetUp();
        m_folders = {m_root.filePath(u"class"_qs), m_root.filePath(u"dev"_qs)};
        // The folder has to exist before a device is plugged, since mkfifo does not create parent
        // folders, and before the device object starts to watch it.
        QDir().mkpath(m_folders.deviceFolder);
    }

    // The uevent text puts HID_ID between two other lines, so the parser has to find it inside the
    // text. The ASSERT checks leave only this helper, not the test that called it.
    void plug(const QString& name, const char* hidId) {
        const QString device = m_folders.classFolder + u'/' + name + u"/device"_qs;
        QDir().mkpath(device);
        QFile uevent(device + u"/uevent"_qs);
        ASSERT_TRUE(uevent.open(QIODevice::WriteOnly));
        uevent.write("DRIVER=hid-generic\nHID_ID=");
        uevent.write(hidId);
        uevent.write("\nHID_NAME=device\n");
        ASSERT_EQ(::mkfifo(QFile::encodeName(node(name)).constData(), 0600), 0);
    }

    // Removes the class entry and the node, but tells the device nothing. The test calls
    // OnDeviceFolderChanged itself afterwards.
    void unplug(const QString& name) {
        QDir(m_folders.classFolder + u'/' + name).removeRecursively();
        QFile::remove(node(name));
    }

    QString node(const QString& name) const { return m_folders.deviceFolder + u'/' + name; }

    QTemporaryDir m_root;
    HidrawFolders m_folders;
    FrameTimers m_timers;
    std::vector<AuxMotion> m_scrolled;
    // The tests hand this to the device as its clock. It stays at 0 unless a test changes it, so
    // burst times do not depend on how fast the test runs.
    std::int64_t m_now = 0;
};

TEST_F(AuxDeviceTest, TheKnownDeviceIsFoundReadAndFollowedThroughPlugging) {
    plug(u"hidraw0"_qs, "0003:0000046D:0000C52B");
    plug(u"hidraw1"_qs, "0003:00000E00:00000300");
    // Both entries are listed by the class folder, but the ids of hidraw0 belong to no known kind.
    EXPECT_EQ(ListAuxDevices(m_folders).size(), 1U);

    AuxPointingDevice device(
        m_timers, [this](AuxMotion motion) { m_scrolled.push_back(motion); }, m_folders,
        [this] { return m_now; });
    ASSERT_TRUE(device.FindAuxDevice());
    EXPECT_EQ(device.kind(), AuxKind::Immediate);
    EXPECT_EQ(device.devicePath(), node(u"hidraw1"_qs));
    device.StartAuxPolling();
    EXPECT_TRUE(m_timers.isActive(FrameTimer::AuxPoll));
    EXPECT_EQ(m_timers.interval(FrameTimer::AuxPoll), std::chrono::milliseconds(24));

    // A report through the node scrolls at once.
    const int writer =
        ::open(QFile::encodeName(node(u"hidraw1"_qs)).constData(), O_WRONLY | O_NONBLOCK);
    // Opening a FIFO for writing without blocking fails when it has no reader, so success also
    // shows that the device still holds its end open.
    ASSERT_GE(writer, 0);
    const std::uint8_t report[8] = {1, 0x07, 0x02, 0x00, 0, 0, 0, 0x00};
    ASSERT_EQ(::write(writer, report, sizeof report), 8);
    device.PollAuxDevice();
    // No setting is written in this test, so the starting sensitivity has to leave 5 as it is,
    // which a value of 50 does.
    EXPECT_EQ(m_scrolled, (std::vector<AuxMotion>{{5, 0}}));
    // The writer is still open and has sent nothing, so the wait runs out and the device stays
    // open.
    device.PollAuxDevice();
    EXPECT_EQ(m_scrolled.size(), 1U) << "no report, nothing more";
    ::close(writer);
    // With the last writer gone and no data left, poll reports a hangup without POLLIN, which
    // closes the device.
    device.PollAuxDevice();
    EXPECT_FALSE(device.detected()) << "a failed read closes the device";
    EXPECT_TRUE(m_timers.isActive(FrameTimer::AuxPoll));
    // The node still exists, so the search opens it again. On Linux a newly opened FIFO reports no
    // hangup until a writer has come and gone, so the read in the same poll leaves it open.
    device.PollAuxDevice();
    EXPECT_TRUE(device.detected()) << "the next poll finds it again";

    // Another device going leaves this one in use.
    unplug(u"hidraw0"_qs);
    // The open device's own node still exists, so the change leads to RefindAuxDevice, which
    // returns at once.
    device.OnDeviceFolderChanged();
    EXPECT_TRUE(device.detected());
    // Its own going stops the polling until it is back.
    unplug(u"hidraw1"_qs);
    device.OnDeviceFolderChanged();
    EXPECT_FALSE(device.detected());
    EXPECT_FALSE(m_timers.isActive(FrameTimer::AuxPoll));
    EXPECT_TRUE(device.devicePath().isEmpty());
    plug(u"hidraw2"_qs, "0003:00002047:00000304");
    // The new node has another name and kind. Finding it shows that nothing of the old device is
    // needed, and that the stopped poll timer is started again.
    device.OnDeviceFolderChanged();
    EXPECT_TRUE(device.detected());
    EXPECT_EQ(device.kind(), AuxKind::Smoothed);
    EXPECT_TRUE(m_timers.isActive(FrameTimer::AuxPoll));
}

TEST_F(AuxDeviceTest, SmoothedReportsWaitForTimer239AndTheSettingsApply) {
    plug(u"hidraw0"_qs, "0003:00002047:00000304");
    AuxPointingDevice device(
        m_timers, [this](AuxMotion motion) { m_scrolled.push_back(motion); }, m_folders,
        [this] { return m_now; });
    ASSERT_TRUE(device.FindAuxDevice());
    SetMainParameters(MainAuxSensitive, 150);
    SetMainParameters(MainAuxDirection, 1);
    const Bytes report{0, 0x00, 0x00, 0x03, 0x00, 0, 0, 0, 0};  // x 3
    // The report is passed in directly, without the FIFO. The direction setting is used here, at
    // decoding, so the burst already holds -3.
    device.ProcessAuxReport(report);
    EXPECT_TRUE(m_timers.isActive(FrameTimer::AuxApply));
    EXPECT_EQ(m_timers.interval(FrameTimer::AuxApply), std::chrono::milliseconds(160));
    EXPECT_TRUE(m_scrolled.empty());
    // Stands for the timer firing. Sensitivity is applied only now: -3 times (150 + 50) / 100
    // gives -6.
    device.ApplyAuxMotion();
    EXPECT_EQ(m_scrolled, (std::vector<AuxMotion>{{-6, 0}})) << "doubled and reversed";
}

TEST_F(AuxDeviceTest, ANodeThatDoesNotOpenIsPassedOver) {
    plug(u"hidraw0"_qs, "0003:00000E00:00000300");
    QFile::remove(node(u"hidraw0"_qs));  // listed, but no node to open
    // No clock is given, so the device falls back on its own.
    AuxPointingDevice device(
        m_timers, [](AuxMotion) {}, m_folders);
    EXPECT_FALSE(device.FindAuxDevice());
    // With nothing open this returns before it polls or starts the timer.
    device.StartAuxPolling();
    EXPECT_FALSE(m_timers.isActive(FrameTimer::AuxPoll));
}

}  // namespace
}  // namespace tarvex
