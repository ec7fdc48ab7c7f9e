/*
 * Checks the exchange of the process-wide volume source, and the removable flag against a small
 * copy of the kernel's folder layout in a scratch folder. The second test passes its own block
 * folder to isRemovableDevice, so the flags of the machine's real disks play no part.
 */
#include "platform/volumes/RemovableVolumes.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using platform::FixedVolumeSource;
using platform::RemovableVolume;

TEST(RemovableVolumes, AnInstalledSourceAnswersUntilItIsReplaced) {
    const std::vector<RemovableVolume> listed{{u"KNIT"_qs, u"/media/user/KNIT"_qs},
                                              {QString(), u"/media/user/disk"_qs}};
    // The source installed before the test is kept here, to be put back at the end.
    std::unique_ptr<platform::VolumeSource> system =
        platform::installVolumeSource(std::make_unique<FixedVolumeSource>(listed));
    EXPECT_EQ(platform::removableVolumes(), listed);
    // Null installs a new mount table and hands back the fixed list, which still answers through
    // the returned pointer.
    std::unique_ptr<platform::VolumeSource> fixed = platform::installVolumeSource(nullptr);
    EXPECT_EQ(fixed->removableVolumes(), listed);
    platform::installVolumeSource(std::move(system));
}

TEST(RemovableVolumes, PartitionsTakeTheFlagOfTheirDisk) {
    // The kernel's layout: class/block/<name> links into the device tree,
    // where a partition's folder lies inside its disk's folder.
    const QString sys = vektest::scratchFolder();
    const auto disk = [&sys](const QString& name, const QByteArray& removable) {
        const QString folder = sys + u"devices/"_qs + name;
        QDir().mkpath(folder);
        vektest::writeFile(folder + u"/removable"_qs, removable + '\n');
        // The link below needs its parent folder to exist; making it again for the second disk
        // does no harm.
        QDir().mkpath(sys + u"class/block"_qs);
        // A real link, because the code under test must resolve it to reach the disk's folder from
        // the partition's.
        QFile::link(folder, sys + u"class/block/"_qs + name);
    };
    const auto partition = [&sys](const QString& diskName, const QString& name) {
        const QString folder = sys + u"devices/"_qs + diskName + u'/' + name;
        QDir().mkpath(folder);
        vektest::writeFile(folder + u"/partition"_qs, "1\n");
        // A partition has no flag of its own worth reading.
        vektest::writeFile(folder + u"/removable"_qs, "0\n");
        QFile::link(folder, sys + u"class/block/"_qs + name);
    };
    // Each disk comes before its partition, as `disk` is what creates the class/block folder that
    // the partition's link goes into.
    disk(u"sda"_qs, "0");
    partition(u"sda"_qs, u"sda1"_qs);
    disk(u"sdb"_qs, "1");
    partition(u"sdb"_qs, u"sdb1"_qs);

    const QString block = sys + u"class/block"_qs;
    // The last three have no entry: sdc1 and tmpfs have no link in the block folder, and the empty
    // device has no name to look up.
    const struct {
        const char* device;
        bool removable;
    } cases[] = {
        {"/dev/sda1", false}, {"/dev/sda", false}, {"/dev/sdb1", true}, {"/dev/sdb", true},
        {"/dev/sdc1", false}, {"tmpfs", false},    {"", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(platform::isRemovableDevice(QString::fromLatin1(test.device), block),
                  test.removable)
            << test.device;
    }
}

}  // namespace
