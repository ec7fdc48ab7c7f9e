/*
 * Checks the format names, including that QMimeData keeps them apart as keys, and reads an object
 * descriptor built byte by byte, whole and cut short.
 */
#include "drawing/clipboard/ObjectDescriptor.h"
#include "drawing/clipboard/SketchkitApp.h"

#include <QMimeData>

#include <gtest/gtest.h>

namespace {

using sketchkit::CSketchkitApp;

TEST(SketchkitApp, NamesItsClipboardFormatsByTheirRegisteredNames) {
    const CSketchkitApp& app = CSketchkitApp::instance();
    EXPECT_EQ(&app, &CSketchkitApp::instance());
    EXPECT_EQ(app.GetNativeFormat(),
              u"application/x-qt-windows-mime;value=\"QuorvelSketchkit\""_qs);
    EXPECT_EQ(app.GetDescriptorFormat(),
              u"application/x-qt-windows-mime;value=\"Sketchkit Object Descriptor\""_qs);

    QMimeData data;
    data.setData(app.GetNativeFormat(), "native");
    EXPECT_TRUE(data.hasFormat(app.GetNativeFormat()));
    EXPECT_FALSE(data.hasFormat(app.GetDescriptorFormat()));
}

TEST(SketchkitApp, ADescriptorGivesItsExtentAndPickPointWhereItHoldsThem) {
    // 40 bytes are just enough for both pairs, which end at 32 and 40.
    QByteArray data(40, '\0');
    const auto put = [&data](int at, std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: 2540 is 0x09EC and is stored as EC 09 00 00. The unsigned cast
            // makes the shifts work on the plain bit pattern of -5.
            data[at + i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
    };
    put(24, 2540);
    put(28, 1270);
    put(32, -5);
    put(36, 7);
    const sketchkit::ObjectDescriptor whole = sketchkit::ReadObjectDescriptor(data);
    EXPECT_EQ(whole.extent, QSize(2540, 1270));
    EXPECT_EQ(whole.pickPoint, QPoint(-5, 7));

    // The cut falls inside the pick point, so half a pair must count as none.
    const sketchkit::ObjectDescriptor cut = sketchkit::ReadObjectDescriptor(data.first(36));
    EXPECT_EQ(cut.extent, QSize(2540, 1270));
    EXPECT_EQ(cut.pickPoint, QPoint());
    EXPECT_EQ(sketchkit::ReadObjectDescriptor({}).extent, QSize(0, 0));
}

}  // namespace
