// The application looks and their command, the language commands, the reset
// of the standard tool bar and the window list.
#include "app/dialogs/BackgroundImage.h"
#include "app/frame/ApplicationLookMenu.h"
#include "app/frame/LanguageMenu.h"
#include "app/frame/MainToolBar.h"
#include "app/frame/ToolBarChoice.h"
#include "app/frame/UndoDropDown.h"
#include "app/frame/WindowsDialog.h"
#include "app/looks/ApplicationLook.h"
#include "app/looks/ImageStyle.h"
#include "app/looks/LookTable.h"
#include "app/looks/MacStyle.h"
#include "app/tests/EditorWindowTest.h"
#include "drawing/zoom/SliderBar.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/MainSettings.h"
#include "settings/tests/BoxTexts.h"

#include <QDockWidget>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <memory>
#include <tuple>

namespace tarvex {
namespace {

// The name comes from the style's meta-object and includes the namespace, as in
// "tarvex::CMacStyle".
QString LookClass() {
    return QString::fromLatin1(QApplication::style()->metaObject()->className());
}

// The look command with a "Background Image" that answers `answer` and
// counts how often it was asked.
class LookCommand : public StartedStore {
protected:
    // The image look and the application's style are global and outlive a test, so both are put
    // back to a known start.
    void SetUp() override {
        CurrentImageLook() = {};
        QApplication::setStyle(QStyleFactory::create(u"Fusion"_qs));
    }

    // The callback reads the members each time it is called, so a test can change m_answer between
    // two commands and see the count go on.
    ApplicationLook m_look{[this] {
        ++m_asked;
        return m_answer;
    }};
    int m_asked = 0;
    bool m_answer = true;
};

// The first loop covers the whole range of ids, both ends included; the two checks after it take
// the neighbours just outside, which must give no style.
TEST(LookTable, EveryLookCommandHasALookAndNoOtherId) {
    for (std::uint32_t id = kFirstLook; id <= kLastLook; ++id) {
        EXPECT_NE(MakeLookStyle(id), nullptr) << id;
    }
    EXPECT_EQ(MakeLookStyle(kFirstLook - 1), nullptr);
    EXPECT_EQ(MakeLookStyle(kLastLook + 1), nullptr);
}

// Goes through the three things the store can hold: nothing, a number that belongs to no look, and
// a valid look. The first two must both end in the default.
TEST_F(LookCommand, StartsWithTheStoredLookOrVisualStudio2008) {
    EXPECT_EQ(m_look.GetLookId(), kDefaultLook);
    SetMainParameters(MainApplicationLook, 40000);
    EXPECT_EQ(ApplicationLook::StoredLook(), kDefaultLook) << "an id of no look";
    SetMainParameters(MainApplicationLook, 32836);
    // A new object is needed because the look is read from the store at the start. Its callback is
    // empty, since this look is not expected to ask for a picture.
    ApplicationLook stored({});
    EXPECT_EQ(stored.GetLookId(), 32836u);
    // The start-up flag travels in the same number as the look's id, so the two are combined with
    // a bitwise or.
    EXPECT_TRUE(stored.OnApplicationLook(stored.GetLookId() | ApplicationLook::kAtStartUp));
    EXPECT_EQ(LookClass(), u"tarvex::CMacStyle"_qs);
}

TEST_F(LookCommand, TheImageLookAtStartUpAsksOnlyWhenItsPictureFileIsMissing) {
    // A real bitmap is saved, so that the second row differs from the third only in whether its
    // file exists.
    const QString present = vektest::scratchFolder() + u"present.bmp"_qs;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(present, "BMP"));
    struct Case {
        const char* name;
        int internal;
        QString path;
        bool answer;
        int asked;
        QString installed;
    };
    // Each row sets where the picture comes from and how the question is answered, then gives the
    // number of questions and the style expected. Only a picture file that is missing leads to a
    // question; the built-in picture makes the path irrelevant. A cancel installs the default
    // look.
    const std::vector<Case> cases{
        {.name = "built-in, file missing",
         .internal = 1,
         .path = u"/nowhere/missing.bmp"_qs,
         .answer = true,
         .asked = 0,
         .installed = u"tarvex::CImageStyle"_qs},
        {.name = "file present",
         .internal = 0,
         .path = present,
         .answer = true,
         .asked = 0,
         .installed = u"tarvex::CImageStyle"_qs},
        {.name = "file missing, OK",
         .internal = 0,
         .path = u"/nowhere/missing.bmp"_qs,
         .answer = true,
         .asked = 1,
         .installed = u"tarvex::CImageStyle"_qs},
        {.name = "file missing, cancelled",
         .internal = 0,
         .path = u"/nowhere/missing.bmp"_qs,
         .answer = false,
         .asked = 1,
         .installed = u"tarvex::Office2003Look"_qs},
    };
    for (const Case& test : cases) {
        // Called by hand for each row, since the fixture runs it once per test. Without it the
        // image style left by one row would satisfy the class check of the next even if nothing
        // had been installed.
        SetUp();
        m_asked = 0;
        m_answer = test.answer;
        SetMainParameters(MainApplicationLook, static_cast<int>(kImageLook));
        SetMainParameters(MainSkinImageType, test.internal);
        SetMainStringParameters(MainSkinImagePath, test.path);
        SetMainParameters(MainSkinImageColor, 0x123456);
        // Made after the settings are written, because it takes its look from them. The fixture's
        // m_look was made before and is not used here.
        ApplicationLook look([this] {
            ++m_asked;
            return m_answer;
        });
        look.OnApplicationLook(look.GetLookId() | ApplicationLook::kAtStartUp);
        EXPECT_EQ(m_asked, test.asked) << test.name;
        EXPECT_EQ(LookClass(), test.installed) << test.name;
        // After a cancel the look in force is the default while the stored one is still the image
        // look, so the next start can try the picture again.
        EXPECT_EQ(look.GetLookId(), test.answer ? kImageLook : kDefaultLook) << test.name;
        EXPECT_EQ(GetMainParameters(MainApplicationLook), static_cast<int>(kImageLook))
            << test.name << ": the stored look stays";
        // The text colour is taken over from the settings in the cancelled case too.
        EXPECT_EQ(CurrentImageLook().textColour, 0x123456U) << test.name;
    }
}

// Unlike at start-up, choosing the image look from the menu asks even though the built-in picture
// is set. The test first settles on another look, so that a cancel has something to keep, and then
// repeats the choice with an OK.
TEST_F(LookCommand, ChoosingImageAlwaysAsksAndACancelKeepsTheLookAndTheMark) {
    SetMainParameters(MainSkinImageType, 1);
    ApplicationLookMenu menu(m_look);
    // Finds a menu entry by the look id in its data. An id without an entry gives a null pointer,
    // which the callers do not test, so they must pass ids the menu has. The cast at the end gives
    // both returns the same type, as the lambda's type is deduced.
    const auto item = [&menu](std::uint32_t id) {
        for (QAction* entry : menu.actions()) {
            if (entry->data().toUInt() == id) {
                return entry;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    item(32836)->trigger();
    EXPECT_EQ(GetMainParameters(MainApplicationLook), 32836);
    // The pointer is kept and not just the class name: the same object after the cancel shows that
    // the style was not even rebuilt.
    QStyle* mac = QApplication::style();
    EXPECT_TRUE(item(32836)->isChecked());

    m_answer = false;
    item(kImageLook)->trigger();
    EXPECT_EQ(m_asked, 1);
    EXPECT_EQ(QApplication::style(), mac);
    EXPECT_EQ(m_look.GetLookId(), 32836u);
    EXPECT_EQ(GetMainParameters(MainApplicationLook), 32836);
    EXPECT_TRUE(item(32836)->isChecked());
    EXPECT_FALSE(item(kImageLook)->isChecked());

    m_answer = true;
    item(kImageLook)->trigger();
    // The count runs on from the cancelled attempt, so the second question makes it 2.
    EXPECT_EQ(m_asked, 2) << "asked although a picture is set";
    EXPECT_EQ(LookClass(), u"tarvex::CImageStyle"_qs);
    EXPECT_TRUE(item(kImageLook)->isChecked());
    EXPECT_EQ(GetMainParameters(MainApplicationLook), static_cast<int>(kImageLook));
}

// A picture of 100 x 50 whose pixels all differ.
QImage NumberedPicture() {
    QImage picture(100, 50, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Red gives the column and green the row: the largest values are 99 * 2 = 198 and 49 *
            // 5 = 245, so neither wraps and a shift by a single pixel is noticed. Blue can reach
            // 99 * 7 + 49 * 3 = 840 and is therefore reduced.
            picture.setPixel(x, y, qRgb(x * 2, y * 5, (x * 7 + y * 3) % 256));
        }
    }
    return picture;
}

// First checks the origin calculation alone, then paints two bars of one window and compares
// sample pixels with the picture repeated from the window's corner.
TEST(ImageLook, EveryBarOfTheWindowShowsItsPartOfOnePicture) {
    EXPECT_EQ(TileOrigin({-13, -7}, {100, 50}), QPoint(-13, -7));
    // Whole tiles are dropped from the offset: -213 + 2 * 100 = -13 and -57 + 50 = -7. A picture
    // without width has no tiles, and so no origin.
    EXPECT_EQ(TileOrigin({-213, -57}, {100, 50}), QPoint(-13, -7));
    EXPECT_EQ(TileOrigin({-13, -7}, {0, 50}), std::nullopt);

    const QImage picture = NumberedPicture();
    const QString path = vektest::scratchFolder() + u"tile.bmp"_qs;
    ASSERT_TRUE(picture.save(path, "BMP"));
    // A brightness of 100 leaves the colours as they are, which the exact comparison with the
    // picture's pixels below relies on.
    CurrentImageLook() = {.picturePath = path, .internalPicture = false, .brightness = 100};
    CImageStyle look;
    QWidget window;
    window.resize(320, 160);
    QToolBar first(&window);
    QToolBar second(&window);
    first.setGeometry(13, 7, 150, 30);
    second.setGeometry(140, 90, 170, 40);
    for (QToolBar* bar : {&first, &second}) {
        // A movable bar would draw its handle over the picture.
        bar->setMovable(false);
        bar->setStyle(&look);
    }
    const QImage shot = window.grab().toImage();
    for (const QToolBar* bar : {&first, &second}) {
        // The points take in a bar's corner, its inside and both sides of a tile's edge. At the
        // present sizes all four lie in both bars; the test below matters when a bar is made
        // smaller.
        for (const QPoint inside : {QPoint(0, 0), QPoint(5, 3), QPoint(99, 20), QPoint(140, 29)}) {
            if (!bar->rect().contains(inside)) {
                continue;
            }
            // The expected pixel follows from the place in the window, not in the bar. Point (5,
            // 3) of the second bar is at (145, 93) in the window and must show pixel (45, 43) of
            // the picture.
            const QPoint atFrame = bar->mapTo(&window, inside);
            EXPECT_EQ(shot.pixel(atFrame), picture.pixel(atFrame.x() % 100, atFrame.y() % 50))
                << atFrame.x() << ", " << atFrame.y();
        }
    }
    // The bar at (13, 7) starts its tiles at (-13, -7).
    EXPECT_EQ(shot.pixel(first.mapTo(&window, QPoint(87, 43 - 30))), picture.pixel(0, 20));
}

// Without a picture the bar must have one even colour, and a higher brightness must make that
// colour lighter.
TEST(ImageLook, AMissingPictureLeavesTheBarsPlainAndBrightened) {
    std::vector<QRgb> faces;
    for (const int brightness : {100, 150}) {
        CurrentImageLook() = {
            .picturePath = u"/nowhere.bmp"_qs, .internalPicture = false, .brightness = brightness};
        CImageStyle look;
        QToolBar bar;
        bar.setMovable(false);
        bar.setStyle(&look);
        bar.resize(60, 20);
        // Inside the frame a bar of its own window has.
        const QImage shot = bar.grab().toImage();
        // The two points mirror each other in a bar of 60 x 20, so a gradient in either direction
        // would give them different colours.
        EXPECT_EQ(shot.pixel(5, 5), shot.pixel(54, 14)) << brightness;
        faces.push_back(shot.pixel(5, 5));
    }
    EXPECT_GT(qGreen(faces[1]), qGreen(faces[0])) << "brightened";
}

// The looks copy a scroll bar's groove, its slider and its arrow buttons from
// pixmaps drawn once (the slider in pieces); every pixel stays Fusion's,
// whatever the bar's length, value, slider length, state, pressed or hovered
// arrow and palette (translucent too), the first time and from the cache;
// and they cover every pixel of the bar, which Qt is told.
TEST(LookScrollBars, KeepFusionsPixelsOverTheWholeBar) {
    // Compares the look with the very style it wraps, over bars of different shapes and then over
    // changes to each bar. An equal image is required each time, so there is no tolerance for
    // rounding.
    const std::unique_ptr<QStyle> look = MakeLookStyle(kDefaultLook);
    const auto* proxy = qobject_cast<const QProxyStyle*>(look.get());
    ASSERT_NE(proxy, nullptr);
    const QStyle* fusion = proxy->baseStyle();
    struct Case {
        Qt::Orientation orientation;
        QSize size;
        int value;
        bool enabled;
        int paletteAlpha = 255;
        int pageStep = 120;
    };
    // The rows vary length, value, enabled state and alpha. The page step sets the slider's
    // length: 120 against a range of 1000 takes about a ninth of the groove (120 / 1120), while
    // 2000 takes two thirds (2000 / 3000).
    for (const Case& c :
         {Case{Qt::Vertical, {14, 837}, 0, true}, Case{Qt::Vertical, {14, 865}, 640, true},
          Case{Qt::Vertical, {14, 129}, 1000, false}, Case{Qt::Horizontal, {808, 14}, 500, true},
          Case{Qt::Vertical, {14, 300}, 200, true, 128},
          // Sliders longer than the pieces they are drawn in.
          Case{Qt::Horizontal, {808, 14}, 1000, true, 255, 2000},
          Case{Qt::Vertical, {14, 837}, 300, true, 128, 700}}) {
        QScrollBar bar(c.orientation);
        QPalette palette = bar.palette();
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            QColor colour = palette.color(static_cast<QPalette::ColorRole>(role));
            colour.setAlpha(c.paletteAlpha);
            // Setting a colour without naming a group writes it to all groups, so the disabled bar
            // gets the same alpha as the others.
            palette.setColor(static_cast<QPalette::ColorRole>(role), colour);
        }
        bar.setPalette(palette);
        bar.setRange(0, 1000);
        bar.setPageStep(c.pageStep);
        bar.setValue(c.value);
        bar.setEnabled(c.enabled);
        bar.resize(c.size);
        // The option is filled by hand because QScrollBar keeps its own function for this
        // protected. initFrom takes only what any widget has, so the orientation, the range and
        // the slider have to be added.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = c.orientation;
        if (c.orientation == Qt::Horizontal) {
            option.state |= QStyle::State_Horizontal;
        }
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        // Both are set alike, as on a bar that is not being dragged.
        option.sliderPosition = option.sliderValue = bar.value();
        option.pageStep = bar.pageStep();
        option.singleStep = bar.singleStep();
        option.subControls = QStyle::SC_All;
        // Kept so that the state of one arrow is added to the plain state and does not pile up on
        // that of the arrow before.
        const QStyle::State barState = option.state;
        // Takes the option by reference, so it draws with whatever the loop below has set last.
        // The image is filled first because translucent colours mix with what is beneath them.
        const auto drawn = [&](const QStyle& style, QColor under) {
            QImage image(c.size, QImage::Format_RGB32);
            image.fill(under);
            QPainter painter(&image);
            style.drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, &bar);
            return image;
        };
        const QColor window = option.palette.window().color();
        // Then the same bar's slider elsewhere, and a longer one; and with
        // an arrow pressed, and one under the mouse.
        struct Arrow {
            QStyle::SubControls active;
            QStyle::State state;
        };
        // The first entry is the bar as it was set up; the others change one thing each. For a
        // value of 640 the sliders stand at 640, 360 and 320, followed by the doubled page step
        // and the two arrows.
        for (const auto& [value, pageStep, arrow] :
             {std::tuple{c.value, c.pageStep, Arrow{}},
              {1000 - c.value, c.pageStep, Arrow{}},
              {c.value / 2, c.pageStep, Arrow{}},
              {c.value, c.pageStep * 2, Arrow{}},
              {c.value, c.pageStep, Arrow{QStyle::SC_ScrollBarAddLine, QStyle::State_Sunken}},
              {c.value, c.pageStep, Arrow{QStyle::SC_ScrollBarSubLine, QStyle::State_MouseOver}}}) {
            option.sliderPosition = option.sliderValue = value;
            option.pageStep = pageStep;
            option.activeSubControls = arrow.active;
            option.state = barState | arrow.state;
            const QImage expected = drawn(*fusion, window);
            // The word only labels a failure; the drawing calls are the same. Painting twice is
            // what brings in the cached pixmaps, at the latest on the second pass.
            for (const char* paint : {"first", "cached"}) {
                EXPECT_EQ(drawn(*look, window), expected)
                    << paint << ": " << c.size.width() << " x " << c.size.height() << " at "
                    << value << " by " << pageStep;
            }
            // Nothing under the bar shows through: Qt may leave out what lies
            // below it.
            EXPECT_EQ(drawn(*look, Qt::magenta), expected)
                << "over magenta: " << c.size.width() << " x " << c.size.height();
        }
    }
    QScrollBar bar;
    bar.setStyle(look.get());
    // Setting the style lets it prepare the widget, and that is when the attribute must be set.
    // With it Qt does not clear the bar's background before painting.
    EXPECT_TRUE(bar.testAttribute(Qt::WA_OpaquePaintEvent));
}

// A view's bar whose value changes repaints where its slider was and where it
// is, in the looks, and shows what a repaint of the whole bar shows: to the
// next step, by a page, onto an arrow at either end. In a style that does not
// promise this, the whole bar repaints.
TEST(LookScrollBars, AMovedSliderRepaintsWhereItWasAndIsAlone) {
    const std::unique_ptr<QStyle> look = MakeLookStyle(kDefaultLook);
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(u"Fusion"_qs));
    // The same steps run in both styles: the look must limit the repaint, while plain Fusion must
    // repaint the whole bar.
    for (QStyle* style : {look.get(), fusion.get()}) {
        const bool narrows = style == look.get();
        sketchkit::SliderBar bar(Qt::Vertical);
        bar.setStyle(style);
        bar.setRange(0, 1000);
        bar.setPageStep(120);
        bar.resize(14, 600);
        bar.show();
        // The first painting after show() covers the whole bar. It is finished here, before the
        // filter is installed, so that it is not counted as part of a move.
        QCoreApplication::processEvents();
        bar.repaint();
        struct PaintedRegion : QObject {
            QRegion region;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) {
                    // Regions are added up because one change of value may arrive as several paint
                    // events.
                    region += static_cast<QPaintEvent*>(event)->region();
                }
                // Returning false lets the bar go on to paint; true would swallow the event and
                // leave the old picture.
                return false;
            }
        } painted;
        bar.installEventFilter(&painted);
        // Reads the pixels that are on the screen. Grabbing the widget instead would paint it
        // afresh and hide a slider left behind at its old place. The fixed format keeps the two
        // images comparable.
        const auto shown = [&bar] {
            return bar.screen()
                ->grabWindow(bar.winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        // Where the groove shows between the slider before and after.
        for (const auto& [value, between] :
             {std::pair{10, 300}, {130, 300}, {1000, 300}, {400, 450}, {0, 450}}) {
            // Emptied for each step, or the row painted in an earlier one would still count.
            painted.region = QRegion();
            bar.setValue(value);
            // A change of value only schedules the painting; it happens when the events are
            // processed.
            QCoreApplication::processEvents();
            const QImage moved = shown();
            EXPECT_EQ(painted.region.contains({7, between}), !narrows) << value;
            // Repaints the whole bar, so the comparison shows whether the limited repaint had left
            // anything out of date.
            bar.repaint();
            EXPECT_EQ(moved, shown()) << value;
        }
        // The filter object is declared after the bar and destroyed before it, so it is taken off
        // first.
        bar.removeEventFilter(&painted);
    }
}

// The handle is drawn on white and each pixel is compared, so stray drawing outside the lines is
// found as well.
TEST(MacLook, AHorizontalGripperIsSixLinesDarkAndLightFromTheLeft) {
    CMacStyle look;
    QImage drawn(12, 30, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    QStyleOption option;
    option.rect = drawn.rect();
    // This flag says that the tool bar is horizontal; the lines of its gripper then stand upright.
    option.state = QStyle::State_Horizontal;
    look.drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &painter);
    painter.end();
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            QRgb expected = qRgb(255, 255, 255);
            // In a picture of 12 x 30 the lines take columns 6 to 11 and rows 4 to 25. Columns 6,
            // 8 and 10 are dark, 7, 9 and 11 light.
            if (x >= 6 && y >= 4 && y < 26) {
                expected = (x - 6) % 2 == 0 ? qRgb(117, 117, 117) : qRgb(214, 214, 214);
            }
            // An assertion stops at the first wrong pixel; otherwise a shifted gripper could
            // report up to 360 failures.
            ASSERT_EQ(drawn.pixel(x, y), expected) << x << ", " << y;
        }
    }
    // A vertical bar's gripper is not drawn.
    QImage vertical(30, 12, QImage::Format_RGB32);
    vertical.fill(Qt::white);
    // Copied before the painter starts; QImage copies its data on the first write, so this one
    // stays white.
    QImage blank = vertical;
    QPainter side(&vertical);
    option.rect = vertical.rect();
    option.state = QStyle::State_None;
    look.drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &option, &side);
    side.end();
    EXPECT_EQ(vertical, blank);
}

// Draws a button through the style and the expected state image directly, then compares the two.
// The option has neither icon nor text, so nothing but the background is drawn.
TEST(MacLook, ToolBarButtonsDrawTheStateImageOfTheirState) {
    CMacStyle look;
    QToolBar bar;
    // The button is a child of the tool bar, which deletes it. It is never shown; the style gets
    // its rectangle and state from the option.
    auto* button = new QToolButton(&bar);
    const struct {
        const char* name;
        QStyle::State state;
        int image;
    } cases[] = {
        {"normal", QStyle::State_Enabled, 0},
        {"under the pointer", QStyle::State_Enabled | QStyle::State_MouseOver, 1},
        {"pressed", QStyle::State_Enabled | QStyle::State_Sunken, 2},
        {"checked", QStyle::State_Enabled | QStyle::State_On, 2},
        {"disabled", QStyle::State_None, 3},
    };
    for (const auto& test : cases) {
        QStyleOptionToolButton option;
        option.initFrom(button);
        option.rect = QRect(0, 0, 24, 24);
        // Replaces the state that initFrom took from the hidden button, so that only the flags of
        // the row count.
        option.state = test.state | QStyle::State_AutoRaise;
        option.subControls = QStyle::SC_ToolButton;
        option.toolButtonStyle = Qt::ToolButtonIconOnly;
        QImage drawn(24, 24, QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        // Taken while the picture is still transparent, so both drawings start from the same
        // ground and their alpha is compared too.
        QImage expected = drawn;
        QPainter painter(&drawn);
        look.drawComplexControl(QStyle::CC_ToolButton, &option, &painter, button);
        painter.end();
        QPainter image(&expected);
        look.ToolButtonImage().Draw(image, option.rect, test.image);
        image.end();
        EXPECT_EQ(drawn, expected) << test.name;
    }
}

// The main window in its looks and languages.
class LookInTheEditor : public EditorWindowTest {
protected:
    // The frame has to exist before the language is set. The messages are cleared last, so that a
    // test counts only the boxes it causes itself.
    void SetUp() override {
        EditorWindowTest::SetUp();
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(u"English"_qs));
        vektest::presenter().clear();
    }
    // The language is global, so English is put back, while the manager is still running, for the
    // tests that follow.
    void TearDown() override {
        CLanguageHelper::SetCurLanguage(u"English"_qs);
        CLanguageHelper::StopLanguageManager();
    }

    // Read from the menu bar at each call, because a change of language builds the menus again.
    QStringList MenuTitles() const {
        QStringList titles;
        for (const QAction* menu : m_frame.menuBar()->actions()) {
            titles.append(menu->text());
        }
        return titles;
    }
    // Looks for the language menu by its class, as its title changes with the language; a title
    // without a menu fails the cast and is skipped. The result is null for an unknown id, and it
    // should be fetched again after each switch, since the rebuilt menu has new items.
    QAction* LanguageItem(std::uint16_t id) const {
        for (const QAction* menu : m_frame.menuBar()->actions()) {
            if (qobject_cast<LanguageMenu*>(menu->menu()) == nullptr) {
                continue;
            }
            for (QAction* item : menu->menu()->actions()) {
                if (item->data().toUInt() == id) {
                    return item;
                }
            }
        }
        return nullptr;
    }
    // The drop-down is not a plain command but a widget inside a QWidgetAction, so it is
    // recognised by comparing that widget with the frame's undo button.
    bool ShowsUndoDropDown() const {
        for (QAction* button : m_frame.mainToolBar().actions()) {
            const auto* shown = qobject_cast<QWidgetAction*>(button);
            if (shown != nullptr && shown->defaultWidget() == &m_frame.undoButton()) {
                return true;
            }
        }
        return false;
    }
};

// Takes one picture of the window per look and compares each pair, so two ids that led to the same
// drawing would be found.
TEST_F(LookInTheEditor, EveryLookDrawsTheWindowItsOwnWay) {
    NewPattern();
    // Selects the built-in picture, with which the image look does not ask at start-up.
    SetMainParameters(MainSkinImageType, 1);
    std::vector<QImage> shots;
    for (std::uint32_t id = kFirstLook; id <= kLastLook; ++id) {
        // As at start-up: the Image look takes the stored built-in picture.
        ASSERT_TRUE(m_frame.look().OnApplicationLook(id | ApplicationLook::kAtStartUp));
        // Lets the layout and repaint caused by the new style finish before the picture is taken.
        QApplication::processEvents();
        shots.push_back(m_frame.grab().toImage());
    }
    for (std::size_t first = 0; first < shots.size(); ++first) {
        // Starting after `first` compares each pair once and never a picture with itself.
        for (std::size_t second = first + 1; second < shots.size(); ++second) {
            EXPECT_NE(shots[first], shots[second])
                << kFirstLook + first << " and " << kFirstLook + second;
        }
    }
}

// With no pattern open, a switch translates the menu bar at once but leaves the tool bar's texts,
// and a box asks for a restart. Item 32874 is Chinese and 32875 English.
TEST_F(LookInTheEditor, WithoutAPatternOnlyTheMenuBarSpeaksTheNewLanguage) {
    const QString englishTip = m_frame.action(command::New)->toolTip();
    LanguageItem(32874)->trigger();
    EXPECT_TRUE(MenuTitles().contains(u"文件(&F)"_qs));
    EXPECT_TRUE(MenuTitles().contains(u"语言"_qs));
    EXPECT_EQ(LanguageItem(32875)->text(), u"英文(&E)"_qs);
    EXPECT_TRUE(LanguageItem(32874)->isChecked());
    EXPECT_EQ(m_frame.action(command::New)->toolTip(), englishTip)
        << "the tool bar keeps its texts";
    // The box is already in Chinese, so the new language is in force before the message is shown.
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"请重新启动本程序"_qs});
    QString stored;
    GetMainStringParameters(MainLanguage, stored);
    EXPECT_EQ(stored, u"Chinese"_qs);

    // Back, and once more to the language in force: the menus are built
    // again from their own texts each time.
    for (int time = 0; time < 2; ++time) {
        // The second round chooses the language that is already in force, which must still rebuild
        // the menus correctly and leave the mark where it is.
        LanguageItem(32875)->trigger();
        EXPECT_TRUE(MenuTitles().contains(u"&File"_qs));
        EXPECT_EQ(LanguageItem(32874)->text(), u"&Chinese"_qs);
        EXPECT_TRUE(LanguageItem(32875)->isChecked());
        EXPECT_FALSE(LanguageItem(32874)->isChecked());
    }
    // One box came from the switch to Chinese and two from the rounds above: even choosing the
    // current language shows it.
    EXPECT_EQ(vektest::boxTexts().size(), 3u);
}

// The stored language and the one in force part here: the setting takes the new name, while the
// menus, the mark and the message stay English.
TEST_F(LookInTheEditor, ALanguageTheDictionaryLacksIsStoredButTheOldOneStays) {
    LanguageItem(34172)->trigger();
    EXPECT_EQ(CLanguageHelper::GetCurLanguage(), u"English"_qs);
    EXPECT_TRUE(MenuTitles().contains(u"&File"_qs));
    EXPECT_TRUE(LanguageItem(32875)->isChecked());
    EXPECT_FALSE(LanguageItem(34172)->isChecked());
    QString stored;
    GetMainStringParameters(MainLanguage, stored);
    EXPECT_EQ(stored, u"Italy"_qs);
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"please restart this program"_qs});
}

// With a pattern open the machine's menu and tool bar exist too, and a switch has to rebuild them
// together with the main tool bar's texts.
TEST_F(LookInTheEditor, WithAFlatMachinePatternItsMenuAndBarComeBackInTheNewLanguage) {
    NewPattern();
    const int machineButtons = static_cast<int>(m_frame.machineToolBar().actions().size());
    // Guards the comparisons of the count below, which would mean nothing with an empty bar.
    ASSERT_GT(machineButtons, 0);
    m_frame.SwitchLanguage(u"Chinese"_qs);
    const QString machine = CLanguageHelper::GetLangString(u"Flat Machine"_qs);
    // Makes sure that the dictionary really translates this title; otherwise finding it in the
    // menu bar would prove nothing.
    ASSERT_NE(machine, u"Flat Machine"_qs);
    EXPECT_TRUE(MenuTitles().contains(machine));
    // The same number of buttons shows that the bar was refilled: neither left empty nor given a
    // second set.
    EXPECT_EQ(m_frame.machineToolBar().actions().size(), machineButtons);
    EXPECT_EQ(m_frame.action(command::New)->toolTip(), CLanguageHelper::GetLangString(u"New"_qs));
    EXPECT_NE(m_frame.action(command::New)->toolTip(), u"New"_qs);
    // The rebuilt main tool bar must hold the drop-down again and not just the plain undo command.
    EXPECT_TRUE(ShowsUndoDropDown());

    m_frame.SwitchLanguage(u"English"_qs);
    EXPECT_TRUE(MenuTitles().contains(u"Flat Machine"_qs));
    EXPECT_EQ(m_frame.action(command::New)->toolTip(), u"New"_qs);
    EXPECT_EQ(m_frame.machineToolBar().actions().size(), machineButtons);
}

TEST_F(LookInTheEditor, OnlyAResetStandardBarGetsTheUndoDropDownsBack) {
    const ToolBarLayout layout = chooseMainToolBar(0, 0);
    // Four ids must bring the drop-downs back, the last two must not.
    for (const auto& [toolBarId, dropDowns] :
         {std::pair{128, true}, std::pair{177, true}, std::pair{183, true}, std::pair{185, true},
          std::pair{59392, false}, std::pair{34100, false}}) {
        // Puts the plain buttons in before each id, so that a drop-down restored for one id is not
        // still there for the next.
        m_frame.mainToolBar().SetButtons(layout.buttons,
                                         [this](std::uint32_t id) { return m_frame.action(id); });
        EXPECT_EQ(m_frame.OnResetToolBar(toolBarId), 0);
        EXPECT_EQ(ShowsUndoDropDown(), dropDowns) << toolBarId;
        // The drop-down takes the place of the plain undo button, so exactly one of the two is on
        // the bar after each reset.
        EXPECT_EQ(m_frame.mainToolBar().actions().contains(m_frame.action(command::Undo)),
                  !dropDowns)
            << toolBarId;
    }
}

TEST_F(LookInTheEditor, TheWindowListActivatesAndClosesPatternWindows) {
    NewPattern();
    NewPattern();
    // Without another order being asked for, the sub-windows come in the order of their creation,
    // so the front one is the first pattern.
    QMdiSubWindow* first = m_frame.mdiArea().subWindowList().front();
    {
        CWindowsDlg windows(m_frame.mdiArea());
        ASSERT_EQ(windows.List().count(), 2);
        EXPECT_EQ(windows.List().currentRow(), 1) << "the active window is chosen";
        // Chooses the window that is not active, so that the click has something to change.
        windows.List().setCurrentRow(0);
        windows.findChild<QPushButton*>(u"activate"_qs)->click();
        EXPECT_EQ(m_frame.mdiArea().activeSubWindow(), first);
        EXPECT_EQ(windows.result(), QDialog::Accepted);
    }
    // The modified flags are cleared so that closing a window below is not held up by unsaved
    // changes.
    for (const auto& document : m_documents.documents()) {
        document->SetModifiedFlag(false);
    }
    // A second dialog, made after the first has gone out of scope, lists the windows afresh.
    CWindowsDlg windows(m_frame.mdiArea());
    windows.List().setCurrentRow(1);
    windows.findChild<QPushButton*>(u"closeWindow"_qs)->click();
    // Must hold before the item is read, as an empty list would give a null pointer there.
    ASSERT_EQ(windows.List().count(), 1);
    EXPECT_EQ(windows.List().item(0)->text(), first->windowTitle());
}

// Not a check: shows the main window with a pattern in every look, in English
// and in Chinese, with the View menu open over it, and saves each as a PNG
// file under /tmp/look-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_Shots*'.
TEST_F(LookInTheEditor, DISABLED_ShotsInBothLanguages) {
    // Has to come before anything is drawn, so that the Chinese texts find a font with their
    // characters.
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/look-shots"_qs;
    QDir().mkpath(folder);
    SetMainParameters(MainSkinImageType, 1);
    SetMainParameters(MainSkinImageBright, 180);
    m_frame.resize(1000, 700);
    m_frame.workSpace().show();
    NewPattern();
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        m_frame.SwitchLanguage(language);
        for (std::uint32_t id = kFirstLook; id <= kLastLook; ++id) {
            ASSERT_TRUE(m_frame.look().OnApplicationLook(id | ApplicationLook::kAtStartUp));
            // Taken by position, because the title is translated, and fetched in each round,
            // because a switch of language replaces the menus.
            QAction* viewTitle = m_frame.menuBar()->actions()[2];
            // Opens the menu as if it had been chosen; the events after it must be processed
            // before the menu can be grabbed.
            m_frame.menuBar()->setActiveAction(viewTitle);
            QApplication::processEvents();
            QPixmap shot = m_frame.grab();
            QMenu* view = viewTitle->menu();
            QPainter painter(&shot);
            // An open menu is a window of its own and is missing from the frame's picture, so it
            // is painted in at its distance from the frame: a menu at (150, 80) on the screen over
            // a frame at (50, 40) goes to (100, 40).
            painter.drawPixmap(view->pos() - m_frame.mapToGlobal(QPoint(0, 0)), view->grab());
            painter.end();
            // The name joins language and look id, as in English-32836.png, so a later run
            // replaces the earlier pictures.
            shot.save(u"%1/%2-%3.png"_qs.arg(folder, language).arg(id));
            // Closed before the next look is set, or the open menu would carry over into the next
            // picture.
            view->hide();
            QApplication::processEvents();
        }
    }
}

}  // namespace
}  // namespace tarvex
