// The compile options of the flat machine without a sheet: .COP files, the
// pairs of the five pages and what loading and resetting them writes.
#include "flatmachine/compile/CompileOptionKeys.h"
#include "flatmachine/compile/CompileOptions.h"
#include "platform/archive/Archive.h"
#include "platform/archive/ValuePairFile.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::PairFileStatus;
using platform::ValuePairs;
using velmar::CompileOptions;
using velmar::OptionKey;

// Every option of the five pages, by name, as the settings hold it now.
ValuePairs StoredOptions() {
    ValuePairs stored;
    // The map is keyed by option name, so two options of the same name would fall into one entry.
    // The size check of the export test therefore counts distinct names.
    for (const std::span<const OptionKey> page : velmar::kOptionPageKeys) {
        for (const OptionKey option : page) {
            stored[velmar::OptionName(option)] = velmar::ReadOption(option);
        }
    }
    return stored;
}

// Lays out a pair file by hand: a 16-bit version, a 32-bit length, then the pair list. The length
// is passed apart from the list, so a case can claim more or fewer bytes than really follow.
QByteArray CopOf(std::uint16_t version, const QByteArray& pairList, std::uint32_t length) {
    platform::ArchiveWriter file;
    file.writeU16(version);
    file.writeU32(length);
    file.writeBytes(pairList);
    return file.data();
}

using CompileOptionsFile = StartedStore;

TEST_F(CompileOptionsFile, AnExportOfEveryPageReadsBackAsTheSettings) {
    platform::ArchiveWriter pairs;
    CompileOptions::SaveCompileParameters(pairs);
    const QByteArray file = platform::ValuePairFileBytes(pairs);

    // The version is 0x0100 and stands low byte first, which gives the bytes 00 01.
    EXPECT_EQ(file.first(2), QByteArray::fromHex("0001"));
    platform::ArchiveReader header(file);
    header.skip(2);
    // The length counts what follows the header, so the 2 bytes of the version and the 4 of the
    // length itself are taken off the file size.
    EXPECT_EQ(header.readU32(), static_cast<std::uint32_t>(file.size() - 6));
    platform::ArchiveReader first(file.sliced(6));
    EXPECT_EQ(first.readString(), u"PreCheck"_qs);
    EXPECT_EQ(first.readI32(), 0);
    // The list closes with an end pair of 8 bytes: an empty name, written as ff fe ff and a length
    // of 0, then the value -1.
    EXPECT_EQ(file.last(8), QByteArray::fromHex("fffeff00ffffffff"));

    ValuePairs read;
    ASSERT_EQ(platform::ReadValuePairFile(file, read), PairFileStatus::Read);
    EXPECT_EQ(read, StoredOptions());
    // The terms add up to 60 pairs. A name used on two pages would make the map smaller and fail
    // here.
    EXPECT_EQ(read.size(), 14u + 18u + 12u + 15u + 1u);
    EXPECT_EQ(read.at(u"YarnStopFix"_qs), 5) << "the yarn stop point of the simulation group";
}

TEST_F(CompileOptionsFile, FilesOfAnotherVersionEmptyShortOrBrokenReadNothing) {
    platform::ArchiveWriter pairs;
    platform::writeValuePair(pairs, u"SaveExpand", 0);
    platform::writeEndPair(pairs);
    const QByteArray list = pairs.data();
    const auto size = static_cast<std::uint32_t>(list.size());
    struct Case {
        const char* name;
        QByteArray file;
        PairFileStatus status;
    };
    // Apart from the wrong version, the cases vary the length or the list. With size + 1 the file
    // lacks one byte. 0xFFFFFFFF would wrap round to 5 if the 6 header bytes were added to it in
    // 32 bits. In the cut list the length fits the bytes that are left, so the missing end pair
    // alone makes it damaged.
    for (const Case& c : {
             Case{"version 0x0101", CopOf(0x0101, list, size), PairFileStatus::OtherVersion},
             Case{"no pairs", CopOf(0x0100, list, 0), PairFileStatus::Empty},
             Case{"longer than the file", CopOf(0x0100, list, size + 1), PairFileStatus::Damaged},
             Case{"a length of 4 GiB", CopOf(0x0100, list, 0xFFFFFFFF), PairFileStatus::Damaged},
             Case{"the list cut before its end pair", CopOf(0x0100, list.chopped(8), size - 8),
                  PairFileStatus::Damaged},
             Case{"no length", QByteArray::fromHex("000100"), PairFileStatus::Damaged},
         }) {
        // The pair put in beforehand shows that a read which fails neither clears the caller's map
        // nor adds to it.
        ValuePairs read{{u"untouched"_qs, 1}};
        EXPECT_EQ(platform::ReadValuePairFile(c.file, read), c.status) << c.name;
        EXPECT_EQ(read, (ValuePairs{{u"untouched"_qs, 1}})) << c.name;
    }
}

TEST_F(CompileOptionsFile, LoadingWritesOnlyTheKnownOptionsThatChange) {
    SetVelmarParameters(VelmarThumbWidth, 40);
    CompileOptions::LoadCompileParameters({{u"SaveExpand"_qs, 0},
                                           {u"ThumbWidth"_qs, 40},
                                           {u"NoSuchOption"_qs, 9},
                                           {u"ShapeWidth"_qs, 77},
                                           {u"YarnStopFix"_qs, 12}});
    EXPECT_EQ(GetVelmarParameters(VelmarSaveExpand), 0);
    EXPECT_EQ(GetSimulateKnitParameters(SimulateKnitYarnStopFix), 12);
    EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 1024) << "no option of the pages";
    const QString velmarKey = groupKey(u"Velmar"_qs);
    // Reads the store directly under the group's key, since an unknown name has no option through
    // which a stray value could be seen.
    EXPECT_FALSE(registry().readDword(velmarKey, u"NoSuchOption"_qs).found());

    // The machine's own pairs are loaded the same way.
    const velmar::tagFlatMachineInfo machine;
    CompileOptions options{machine};
    // The member function takes no pairs: it loads what CompileParams() holds, so that has to be
    // filled first.
    options.CompileParams() = {{u"JacquardTuckMode"_qs, 7}};
    options.LoadCompileParameters();
    EXPECT_EQ(GetVelmarParameters(VelmarJacquardTuckMode), 7);
}

// The brand mode (key 1) lives in its marker file, which a reset leaves.
TEST_F(CompileOptionsFile, DefaultsResetEveryOptionOfThePages) {
    // Nothing has been written yet in this test, so this snapshot holds the defaults. Brevane is
    // dropped here and from the second snapshot, because the reset does not bring its value back.
    ValuePairs defaults = StoredOptions();
    defaults.erase(u"Brevane"_qs);
    for (const std::span<const OptionKey> page : velmar::kOptionPageKeys) {
        for (const OptionKey option : page) {
            // Adding 3 moves each option off its default, 0 to 3 for example, so an option that
            // the reset forgets shows up in the comparison of the maps.
            velmar::WriteOption(option, velmar::ReadOption(option) + 3);
        }
    }
    // ShapeWidth is on none of the pages, so the reset has to leave the 77 alone.
    SetVelmarParameters(VelmarShapeWidth, 77);
    CompileOptions::LoadDefaultCompileParameters();
    ValuePairs reset = StoredOptions();
    reset.erase(u"Brevane"_qs);
    EXPECT_EQ(reset, defaults);
    EXPECT_EQ(GetVelmarParameters(VelmarShapeWidth), 77);
}

}  // namespace
