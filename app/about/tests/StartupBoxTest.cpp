/*
 * Tests the start-up boxes from their parts up to the whole editor frame. Flash files are built
 * bit by bit in a temporary folder, so the size reader and the movie search work on real files.
 * Time is not waited for: positions, fade ticks and timer signals are fed in by hand. The last
 * group starts the editor window and checks the splash there, along with the scrolling of the
 * active view.
 */
#include "app/about/AboutZdDlg.h"
#include "app/about/MovieEndWatch.h"
#include "app/about/SplashPictures.h"
#include "app/about/SplashWnd.h"
#include "app/about/StartupBox.h"
#include "app/about/SwfFrameSize.h"
#include "app/tests/EditorWindowTest.h"
#include "settings/tests/StartedStore.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>

namespace tarvex {
namespace {

// An uncompressed Flash header with the frame rectangle of `n`-bit fields
// (Xmin and Ymin 0), then `padding` bytes.
QByteArray flashFile(const char* signature, int n, std::uint32_t xMax, std::uint32_t yMax) {
    QByteArray bytes(signature, 3);
    // These five bytes complete the 8-byte header; the size reader looks only at the signature
    // before them.
    bytes.append("\x06\x00\x00\x00\x00", 5);
    std::vector<bool> bits;
    const auto push = [&bits](std::uint32_t value, int width) {
        // The highest bit goes first, the order in which the size reader takes the bits back.
        for (int bit = width - 1; bit >= 0; --bit) {
            bits.push_back(((value >> bit) & 1U) != 0);
        }
    };
    push(static_cast<std::uint32_t>(n), 5);
    push(0, n);
    push(xMax, n);
    push(0, n);
    push(yMax, n);
    // Rounded up to whole bytes: fields of 15 bits make 65 bits, which take 9 bytes, and the
    // unused bits at the end stay 0.
    QByteArray rectangle((static_cast<qsizetype>(bits.size()) + 7) / 8, '\0');
    for (std::size_t bit = 0; bit < bits.size(); ++bit) {
        if (bits[bit]) {
            rectangle[static_cast<qsizetype>(bit / 8)] |= static_cast<char>(0x80 >> (bit % 8));
        }
    }
    // The reader takes up to 100 bytes after the header, so it also gets this padding, which must
    // not change the size.
    return bytes + rectangle + QByteArray(12, '\x40');
}

// The file is closed when the function returns, so its bytes are written out before the caller
// opens the path.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(SwfFrameSize, FlashFilesGiveTheirFrameOthersTheDefault) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        QByteArray bytes;
        QSize size;
    };
    // The 8-byte header and 2 bytes of the rectangle remain: 16 bits, where the field width of 15
    // asks for 65.
    const QByteArray cutShort = flashFile("FWS", 15, 11000, 8000).left(10);
    // The wide file moves the fields to other bit positions and shows that a remainder is dropped:
    // 9999 / 20 is 499. The short one ends within the header.
    for (const Case& c : {
             Case{"plain.swf", flashFile("FWS", 15, 11000, 8000), QSize(550, 400)},
             Case{"wide.swf", flashFile("FWS", 16, 32000, 9999), QSize(1600, 499)},
             Case{"compressed.swf", flashFile("CWS", 15, 11000, 8000), QSize(660, 370)},
             Case{"damaged.swf", flashFile("XYZ", 15, 11000, 8000), QSize(660, 370)},
             Case{"short.swf", QByteArray("FWS"), QSize(660, 370)},
             Case{"cut.swf", cutShort, QSize(660, 370)},
         }) {
        EXPECT_EQ(LoadSwfFrameSize(writeFile(folder, QString::fromLatin1(c.name), c.bytes)), c.size)
            << c.name;
    }
    EXPECT_EQ(LoadSwfFrameSize(folder.filePath(u"missing.swf"_qs)), QSize(660, 370));
}

TEST(MovieEndWatch, TheMovieEndsAtTheFirstZeroAfterItMoved) {
    MovieEndWatch watch;
    EXPECT_FALSE(watch.OnPosition(0)) << "not started yet";
    // 900 / 1000 is 0 in whole seconds, so the watch does not count the movie as moving until it
    // gets 1500.
    EXPECT_FALSE(watch.OnPosition(900)) << "still in its first second";
    EXPECT_FALSE(watch.started());
    EXPECT_FALSE(watch.OnPosition(1500));
    EXPECT_FALSE(watch.OnPosition(7200));
    EXPECT_TRUE(watch.started());
    EXPECT_TRUE(watch.OnPosition(0)) << "played to its end and rewound";
}

TEST(SplashPictures, TheClockPicksOneOfFourDrawnPictures) {
    EXPECT_EQ(SplashPictureId(0), 198);
    EXPECT_EQ(SplashPictureId(1), 200);
    EXPECT_EQ(SplashPictureId(2), 201);
    // The clock wraps round: 7 modulo 4 is 3, the last entry of the table, which is not in numeric
    // order.
    EXPECT_EQ(SplashPictureId(7), 199);
    QImage previous;
    for (const int id : kSplashPictures) {
        const QImage picture = SplashPicture(id);
        ASSERT_FALSE(picture.isNull()) << id;
        // Each picture is compared with the one before it only; the first meets a null image,
        // which differs as well.
        EXPECT_NE(picture, previous) << "each picture its own";
        previous = picture;
    }
    // A number outside the table gives a null image.
    EXPECT_TRUE(SplashPicture(197).isNull());
}

using StartupBoxTest = StartedStore;

TEST_F(StartupBoxTest, WithoutAMovieTheSplashShowsUntilClosed) {
    QTemporaryDir programFolder;
    QWidget frame;
    StartupBox box(programFolder.path() + u'/');
    EXPECT_FALSE(box.HasMovie());
    // Clock 5 gives index 1, so this is picture 200, whose size is compared below. Machine kind 2
    // asks for the yarn note.
    EXPECT_EQ(box.Show(frame, 2, 5), StartupBox::kSplashTime);
    ASSERT_NE(box.splash(), nullptr);
    EXPECT_EQ(box.movie(), nullptr);
    EXPECT_TRUE(box.splash()->isVisible());
    EXPECT_TRUE(box.splash()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(box.splash()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(box.splash()->size(), SplashPicture(200).size());
    // The fade is stepped by hand, so the value does not depend on how much time has passed.
    box.splash()->OnFadeTick();
    EXPECT_EQ(box.splash()->alpha(), 6) << "fades in by steps of 6";

    // A key anywhere hides it; it stays until the timer ends it.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // The key goes to the frame, not to the splash, so only the filter on the application can
    // bring it there.
    QCoreApplication::sendEvent(&frame, &key);
    ASSERT_NE(box.splash(), nullptr);
    EXPECT_FALSE(box.splash()->isVisible());
    // Hiding leaves the object alive; Close() is what destroys it and clears the pointer.
    box.Close();
    EXPECT_EQ(box.splash(), nullptr);
}

TEST(SplashWnd, KeysAndLeftOrRightClicksHideIt) {
    const QPointF at(3, 3);
    struct Case {
        QEvent::Type type;
        Qt::MouseButton button;
        bool hides;
    };
    for (const Case& c : {Case{QEvent::MouseButtonPress, Qt::LeftButton, true},
                          Case{QEvent::MouseButtonPress, Qt::RightButton, true},
                          Case{QEvent::MouseButtonPress, Qt::MiddleButton, false},
                          Case{QEvent::MouseButtonRelease, Qt::LeftButton, false},
                          Case{QEvent::MouseMove, Qt::NoButton, false}}) {
        // HidesSplash() is static and judges the event alone, so no window is needed here.
        const QMouseEvent mouse(c.type, at, at, c.button, c.button, Qt::NoModifier);
        EXPECT_EQ(CSplashWnd::HidesSplash(mouse), c.hides) << c.type << ' ' << c.button;
    }
    // Modifiers make no difference to a key press, while a key release never hides the picture.
    EXPECT_TRUE(CSplashWnd::HidesSplash(QKeyEvent(QEvent::KeyPress, Qt::Key_F10, Qt::AltModifier)));
    EXPECT_FALSE(CSplashWnd::HidesSplash(QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier)));
}

TEST_F(StartupBoxTest, AMovieShowsTheMovieBoxWhichAClickOrTheEndCloses) {
    QTemporaryDir programFolder;
    // A Flash file gets no player in any build, so this part behaves the same with and without
    // multimedia.
    writeFile(programFolder, u"zdcnc_cn.swf"_qs, flashFile("FWS", 15, 11000, 8000));
    QWidget frame;
    StartupBox box(programFolder.path() + u'/');
    EXPECT_TRUE(box.HasMovie());
    EXPECT_EQ(box.Show(frame, 2, 0), StartupBox::kMovieTime);
    ASSERT_NE(box.movie(), nullptr);
    EXPECT_EQ(box.splash(), nullptr);
    EXPECT_EQ(box.movie()->size(), QSize(550, 400)) << "the Flash movie's frame";
    EXPECT_FALSE(box.movie()->isMovie());
    EXPECT_TRUE(box.movie()->isVisible());

    const QPointF at(5, 5);
    QMouseEvent right(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box.movie(), &right);
    EXPECT_FALSE(box.movie()->isVisible()) << "a right click closes it like a left one";
    // A click accepts the box, while the movie's end rejects it, as the last part of this test
    // shows. In both cases the box is only hidden, and it stays owned until Close().
    EXPECT_EQ(box.movie()->result(), QDialog::Accepted);
    box.Close();
    EXPECT_EQ(box.movie(), nullptr);

    // An .mp4 movie box takes the default size and closes at its end.
    CAboutZdDlg mp4(writeFile(programFolder, u"zdcnc_cn.mp4"_qs, "not really a movie"), &frame);
    // The box is made directly from the path, since the folder now holds both movies. Only the
    // name's ending decides that it counts as a movie, not the contents.
    EXPECT_TRUE(mp4.isMovie());
    EXPECT_EQ(mp4.size(), QSize(660, 370));
    mp4.show();
    QSignalSpy rejected(&mp4, &QDialog::rejected);
    // The file holds nothing playable, so the positions are given by hand: 0 before any movement,
    // then 3000, then the 0 that means the end.
    mp4.OnMoviePosition(0);
    EXPECT_EQ(rejected.count(), 0) << "position 0 at the first poll is no end";
    mp4.OnMoviePosition(3000);
    mp4.OnMoviePosition(0);
    EXPECT_EQ(rejected.count(), 1);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using FrameStartupTest = EditorWindowTest;

TEST_F(FrameStartupTest, TheFrameShowsTheSplashUntilTimer230) {
    ASSERT_NE(m_frame.startupBox().splash(), nullptr);
    EXPECT_EQ(m_frame.startupBox().movie(), nullptr);
    EXPECT_TRUE(m_frame.timers().isActive(FrameTimer::StartupBox));
    EXPECT_EQ(m_frame.timers().interval(FrameTimer::StartupBox), StartupBox::kSplashTime);
    EXPECT_FALSE(m_frame.action(command::AboutMaker)->isEnabled()) << "no movie";
    // Emitting the signal stands for the 5000 ms running out.
    emit m_frame.timers().fired(FrameTimer::StartupBox);
    EXPECT_EQ(m_frame.startupBox().splash(), nullptr);
}

TEST_F(FrameStartupTest, TheAuxDeviceMovesTheActivePatternsPage) {
    // Must be harmless while no view is active.
    m_frame.ScrollActiveView(4, 0);  // no pattern: dropped
    NewPattern();
    CPicView& view = ActiveView();
    view.OnZoom(8);
    // Scrolled away from the origin first, because at 0 there would be no room left to move
    // towards it.
    view.ScrollToPosition({400, 400});
    const QPoint before = view.GetScrollPosition();
    m_frame.ScrollActiveView(4, 0);
    EXPECT_LT(view.GetScrollPosition().x(), before.x()) << "towards the origin";
    EXPECT_EQ(view.GetScrollPosition().y(), before.y());
}

}  // namespace
}  // namespace tarvex
