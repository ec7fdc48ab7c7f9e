/*
 * Checks the two steps of finding a removable drive: firstRemovableRoot picks a root from a list
 * of mounted volumes, and isRemovableDevice looks up a device's flag in a block-device folder. The
 * second test builds that folder from plain files and links in a scratch folder, so no real drive
 * is needed.
 */
#include "utility/files/RemovableDrive.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

TEST(RemovableDrive, TheFirstRemovableVolumeWins) {
    const std::vector<MountedVolume> volumes{{u"/"_qs, false},
                                             {u"/media/user/E"_qs, true},
                                             {u"/home"_qs, false},
                                             {u"/media/user/G/"_qs, true}};
    // The fixed volume ahead of it is passed over, and the missing slash is added. Below,
    // subspan(3) leaves only the last volume, whose slash is not doubled, and first(1) only the
    // fixed one.
    EXPECT_EQ(firstRemovableRoot(volumes), u"/media/user/E/"_qs);
    EXPECT_EQ(firstRemovableRoot(std::span(volumes).subspan(3)), u"/media/user/G/"_qs);
    EXPECT_EQ(firstRemovableRoot(std::span(volumes).first(1)), std::nullopt);
    EXPECT_EQ(firstRemovableRoot({}), std::nullopt);
}

TEST(RemovableDrive, PartitionsTakeTheFlagOfTheirDisk) {
    // The kernel's layout: class/block/<name> links into the device tree,
    // where a partition's folder lies inside its disk's folder.
    const QString sys = vektest::scratchFolder();
    const auto disk = [&sys](const QString& name, const QByteArray& removable) {
        const QString folder = sys + u"devices/"_qs + name;
        QDir().mkpath(folder);
        vektest::writeFile(folder + u"/removable"_qs, removable + '\n');
        QDir().mkpath(sys + u"class/block"_qs);
        // QFile::link takes the existing folder first and the name of the link second.
        QFile::link(folder, sys + u"class/block/"_qs + name);
    };
    // The link goes into class/block, which only `disk` creates, so a disk has to be made before
    // its partitions.
    const auto partition = [&sys](const QString& diskName, const QString& name) {
        const QString folder = sys + u"devices/"_qs + diskName + u'/' + name;
        QDir().mkpath(folder);
        vektest::writeFile(folder + u"/partition"_qs, "1\n");
        // A partition has no flag of its own worth reading.
        vektest::writeFile(folder + u"/removable"_qs, "0\n");
        QFile::link(folder, sys + u"class/block/"_qs + name);
    };
    disk(u"sda"_qs, "0");
    partition(u"sda"_qs, u"sda1"_qs);
    disk(u"sdb"_qs, "1");
    partition(u"sdb"_qs, u"sdb1"_qs);

    const QString block = sys + u"class/block"_qs;
    // The partition sdb1 has 0 in its own flag file and 1 in its disk's, so true can only come
    // from the disk's flag. No entry was made for sdc1, and neither tmpfs nor the empty name is a
    // device path; all three must give false.
    const struct {
        const char* device;
        bool removable;
    } cases[] = {
        {"/dev/sda1", false}, {"/dev/sda", false}, {"/dev/sdb1", true}, {"/dev/sdb", true},
        {"/dev/sdc1", false}, {"tmpfs", false},    {"", false},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(isRemovableDevice(QString::fromLatin1(test.device), block), test.removable)
            << test.device;
    }
}
