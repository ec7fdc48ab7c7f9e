/*
 * Sets up lists of removable volumes with MountedVolumes and checks what GetUDrive answers: the
 * first volume's path ending in exactly one slash, or false with the caller's text left as it was
 * when there is no volume.
 */
#include "utility/files/RemovableDrive.h"

#include "tests/support/MountedVolumes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::RemovableVolume;

TEST(RemovableDrive, TheFirstRemovableVolumeWins) {
    struct Case {
        std::vector<RemovableVolume> volumes;
        bool found;
        QString drive;
    };
    const Case cases[] = {
        {{{u"E"_qs, u"/media/user/E"_qs}, {u"G"_qs, u"/media/user/G/"_qs}},
         true,
         u"/media/user/E/"_qs},
        {{{u"G"_qs, u"/media/user/G/"_qs}}, true, u"/media/user/G/"_qs},
        {{}, false, u"unchanged"_qs},
    };
    for (const Case& test : cases) {
        const vektest::MountedVolumes mounted(test.volumes);
        QString drive = u"unchanged"_qs;
        EXPECT_EQ(handykit::GetUDrive(drive), test.found);
        EXPECT_EQ(drive, test.drive);
    }
}

}  // namespace
