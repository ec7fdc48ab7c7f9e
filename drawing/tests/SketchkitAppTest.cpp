/*
 * Checks that the application object is a single instance and that its two clipboard formats have
 * the names Qt gives to registered Windows formats, which QMimeData keeps apart.
 */
#include "drawing/app/SketchkitApp.h"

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

}  // namespace
