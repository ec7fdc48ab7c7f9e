/*
 * Writes one full page and one cut short into a memory buffer, then reads both through the same
 * reader to check what the state's page image holds once the file runs out.
 */
#include "cntcompiler/engine/PageReadBack.h"
#include "cntformat/CntRecords.h"

#include <gtest/gtest.h>

#include <QBuffer>

namespace pellok {
namespace {

TEST(PageReadBack, PagesComeBackByteForByteAndAShortPageKeepsTheRest) {
    const CompileSettings settings;
    CompileState state(settings, false);
    PageReadBack reader(state);

    cntfile::tagPellokCntPage written;
    written.carrierWord[0] = 0x0105;
    written.knitRow = {3, 4, 5};
    written.intarsia = 0x81;
    const cntfile::CntRecord page = written.ToBytes();
    QByteArray file(reinterpret_cast<const char*>(page.data()), 128);
    file += QByteArray(100, '\x7F');  // the last page ends after 100 bytes
    QBuffer device(&file);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));

    EXPECT_TRUE(reader.ReadPage(device));
    EXPECT_EQ(state.pageImage.ToBytes(), page);

    EXPECT_FALSE(reader.ReadPage(device));
    // The short read returns false yet has already changed the image: bytes 0 to 99 are now 0x7F,
    // while bytes 100 to 127 still come from the first page.
    const cntfile::CntRecord image = state.pageImage.ToBytes();
    for (std::size_t at = 0; at < 128; ++at) {
        EXPECT_EQ(image[at], at < 100 ? 0x7F : page[at]) << at;
    }

    std::array<std::uint8_t, 3> line{};
    EXPECT_FALSE(PageReadBack::ReadBytes(device, line));
    EXPECT_TRUE(device.seek(0));
    EXPECT_TRUE(PageReadBack::ReadBytes(device, line));
    EXPECT_EQ(line[0], page[0]);
}

}  // namespace
}  // namespace pellok
