// The rectangle and text objects' archive forms over any bytes (the first
// byte chooses the class): each is either read or refused, and what was
// read draws, hit-tests and round-trips.

#include "drawing/objects/DrawRect.h"
#include "drawing/objects/DrawText.h"
#include "fuzz/FuzzInput.h"
#include "fuzz/FuzzTarget.h"
#include "platform/archive/Archive.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

using vekfuzz::require;

using platform::ArchiveError;
using platform::ArchiveReader;
using platform::ArchiveWriter;
using sketchkit::CDrawRect;
using sketchkit::CDrawText;

// Texts need fonts, which need an application; it needs no screen. The
// application lives until the process ends: destroying it at exit leaves
// Qt's font-face cache behind, which the leak check would report.
void startApplication() {
    static int argc = 1;
    static char name[] = "fuzz_draw_rect";
    static char* argv[] = {name, nullptr};
    static const QGuiApplication* const application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    static_cast<void>(application);
}

template <typename Object>
void readAndCheck(QByteArray bytes) {
    ArchiveReader reader(bytes);
    Object object;
    try {
        object.Serialize(reader, nullptr);
    } catch (const ArchiveError&) {
        return;
    }
    const platform::Rect probe = object.GetRect();
    object.Intersects({probe.left, probe.top, probe.left + 1, probe.top + 1});
    QImage picture(16, 16, QImage::Format_ARGB32);
    {
        QPainter painter(&picture);
        object.Draw(painter);
    }

    ArchiveWriter writer;
    object.Serialize(writer);
    ArchiveReader again(writer.data());
    Object copy;
    copy.Serialize(again, nullptr);
    require(again.atEnd());
    require(copy.GetRect() == object.GetRect() && copy.GetKind() == object.GetKind() &&
            copy.GetCornerSize() == object.GetCornerSize());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    startApplication();
    const QByteArray bytes = vekfuzz::inputBytes(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        readAndCheck<CDrawRect>(bytes);
    } else {
        readAndCheck<CDrawText>(bytes);
    }
    return 0;
}
