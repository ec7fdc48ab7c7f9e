/*
 * Checks the list of recently used files and its copy in the application profile, where the
 * entries are numbered from File1. Adding and removing write through to the profile, so a list
 * made later from the same store shows the same files.
 */
#include "app/document/ApplicationProfile.h"
#include "app/document/RecentFileList.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

namespace {

using tarvex::RecentFileList;

QString pattern(int number) {
    return u"/patterns/P%1.VEK"_qs.arg(number);
}

class RecentFileListTest : public StartedStore {
protected:
    // Reads past the list straight from the profile, so a test sees what was stored. Entries count
    // from 1, while Files() counts from 0.
    QString Stored(int entry) const {
        return m_profile.GetProfileString(u"Recent File List"_qs, u"File%1"_qs.arg(entry), {});
    }

    tarvex::ApplicationProfile m_profile{registry()};
};

TEST_F(RecentFileListTest, KeepsTheTwelveNewestFirstInTheProfile) {
    {
        RecentFileList list(m_profile);
        // Fourteen files leave 14 down to 3. Adding 10 again moves it instead of doubling it: 10,
        // 14, 13, 12, 11, 9 and so on to 3, still twelve.
        for (int number = 1; number <= 14; ++number) {
            list.Add(pattern(number));
        }
        list.Add(pattern(10));
    }
    // Starts over on the saved settings, so the second list can only know what was stored.
    startProcess();
    tarvex::ApplicationProfile profile(registry());
    const RecentFileList list(profile);
    ASSERT_EQ(list.Files().size(), RecentFileList::kSize);
    EXPECT_EQ(list.Files().front(), pattern(10)) << "opened again: back on top, only once";
    EXPECT_EQ(list.Files()[1], pattern(14));
    EXPECT_EQ(list.Files().back(), pattern(3)) << "1 and 2 fell off";
    EXPECT_EQ(list.Files().count(pattern(10)), 1);
    EXPECT_EQ(Stored(1), pattern(10));
    EXPECT_EQ(Stored(12), pattern(3));
}

TEST_F(RecentFileListTest, ARemovedEntryClosesTheGap) {
    RecentFileList list(m_profile);
    for (int number = 1; number <= 3; ++number) {
        list.Add(pattern(number));
    }
    list.Remove(pattern(2));
    EXPECT_EQ(list.Files(), (QStringList{pattern(3), pattern(1)}));
    EXPECT_EQ(Stored(2), pattern(1));
    // The last slot has to be emptied when the rest move up, or pattern 1 would be stored twice.
    EXPECT_EQ(Stored(3), u""_qs);
    EXPECT_EQ(RecentFileList(m_profile).Files(), list.Files());
}

}  // namespace
