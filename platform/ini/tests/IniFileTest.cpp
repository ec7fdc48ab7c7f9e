/*
 * Checks look-up, decoding, file limits, editing and writing back of profiles. Most tests parse
 * literal bytes and compare values or the complete output, so an unintended change to any line
 * shows up. Only the tests of reading and of failed writing touch the disk, each in a scratch
 * folder.
 */
#include "platform/ini/IniFile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

using platform::IniFile;

TEST(IniFile, LooksUpAsWindowsDoes) {
    // Each odd line stands for one rule: a key before any section, blanks around names, a comment,
    // both kinds of quotes, a repeated key, a line without a name and a repeated section.
    const IniFile file = IniFile::parse(
        "Item_0=outside any section\r\n"
        "[ Scheme ]\r\n"
        "  item_5 = 255,1 \r\n"
        "; Item_6=commented out\r\n"
        "Item_7=\"quoted, kept\"\r\n"
        "Item_8='one'\r\n"
        "Item_5=second key of a name\r\n"
        "=no name\r\n"
        "[Other]\r\nItem_9=other section\r\n"
        "[SCHEME]\r\nItem_10=second section of a name\r\n");
    struct Case {
        const char16_t* section;
        const char16_t* key;
        // Empty where the look-up must find nothing.
        std::optional<QString> value;
    };
    for (const Case& c :
         {Case{u"scheme", u"ITEM_5", u"255,1"_qs}, Case{u"Scheme", u"Item_6", {}},
          Case{u"Scheme", u"Item_7", u"quoted, kept"_qs}, Case{u"Scheme", u"Item_8", u"one"_qs},
          Case{u"Scheme", u"Item_0", {}}, Case{u"Scheme", u"Item_10", {}},
          Case{u"other", u"item_9", u"other section"_qs}, Case{u"Missing", u"Item_5", {}}}) {
        EXPECT_EQ(file.value(c.section, c.key), c.value)
            << QString::fromUtf16(c.section).toStdString() << " "
            << QString::fromUtf16(c.key).toStdString();
    }
}

TEST(IniFile, ReadsTheSystemCodePageOrUtf16) {
    // In the code page each of the two characters takes two bytes, and the line ends in a bare LF.
    EXPECT_EQ(IniFile::parse("[S]\nName=\xCB\xCE\xCC\xE5\n").value(u"S", u"Name"), u"宋体"_qs);
    const QString text = u"[S]\r\nName=宋体\r\n"_qs;
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(IniFile::parse(utf16).value(u"S", u"Name"), u"宋体"_qs);
}

TEST(IniFile, ReadsOnlyRegularFilesOfAProfilesSize) {
    const QDir folder(vektest::scratchFolder());
    vektest::writeFile(folder.filePath(u"a.csf"_qs), "[Scheme]\nItem_1=1,0\n");
    EXPECT_EQ(IniFile::read(folder.filePath(u"a.csf"_qs))->value(u"Scheme", u"Item_1"), u"1,0"_qs);
    EXPECT_FALSE(IniFile::read(folder.filePath(u"missing.csf"_qs)));
    // The folder exists but is no regular file.
    EXPECT_FALSE(IniFile::read(folder.path()));
    // One byte above the limit, the smallest size that is refused.
    vektest::writeFile(folder.filePath(u"big.csf"_qs), QByteArray(IniFile::kMaxBytes + 1, 'x'));
    EXPECT_FALSE(IniFile::read(folder.filePath(u"big.csf"_qs)));
}

TEST(IniFile, SetsValuesAsTheProfileWriterDoesAndKeepsTheRest) {
    IniFile file = IniFile::parse(
        "; made by hand\n"
        "[Scheme]\n"
        "Item_1=1,0\n"
        "\n"
        "[scheme]\n"
        "Item_2=2,0\n"
        "[Other]\n"
        "Item_1=kept\n");
    // Differs in case from both the header and the key, yet must hit the existing line; the output
    // then shows the new key spelling under the old header.
    file.setValue(u"SCHEME", u"item_1", u"255,1"_qs);
    // Lands right after item_1, ahead of the blank line, and not in the second section of the same
    // name.
    file.setValue(u"Scheme", u"Item_3", u"3,1"_qs);
    file.setValue(u"New", u"Key", u"v"_qs);
    EXPECT_EQ(file.bytes(), QByteArray("; made by hand\r\n"
                                       "[Scheme]\r\n"
                                       "item_1=255,1\r\n"
                                       "Item_3=3,1\r\n"
                                       "\r\n"
                                       "[scheme]\r\n"
                                       "Item_2=2,0\r\n"
                                       "[Other]\r\n"
                                       "Item_1=kept\r\n"
                                       "[New]\r\n"
                                       "Key=v\r\n"));
    EXPECT_EQ(IniFile::parse(*file.bytes()).value(u"Scheme", u"Item_1"), u"255,1"_qs);
}

TEST(IniFile, WritesBackInTheFormItWasReadIn) {
    const QString text = u"[S]\r\nName=宋体\r\n"_qs;
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    EXPECT_EQ(IniFile::parse(utf16).bytes(), utf16);
    // The input has no final line end and a bare LF; the output has CR LF after both lines.
    EXPECT_EQ(IniFile::parse("[S]\nName=\xCB\xCE\xCC\xE5").bytes(),
              QByteArray("[S]\r\nName=\xCB\xCE\xCC\xE5\r\n"));

    IniFile fresh;
    // A new file is written in the system code page, which has no form for this character.
    fresh.setValue(u"S", u"Name", u"\U0001F600"_qs);
    EXPECT_FALSE(fresh.bytes());
    const QDir folder(vektest::scratchFolder());
    vektest::writeFile(folder.filePath(u"old.ini"_qs), "[S]\r\nName=old\r\n");
    QString problem;
    EXPECT_FALSE(fresh.write(folder.filePath(u"old.ini"_qs), &problem));
    EXPECT_FALSE(problem.isEmpty());
    // The failed write must leave the earlier file byte for byte as it was.
    EXPECT_EQ(vektest::readFile(folder.filePath(u"old.ini"_qs)), "[S]\r\nName=old\r\n");
    // A file without lines encodes without trouble, so the failure comes from the missing folder.
    // It also runs the path where no `problem` is passed.
    EXPECT_FALSE(IniFile().write(folder.filePath(u"no folder/new.ini"_qs)));
}
