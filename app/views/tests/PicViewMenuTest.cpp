// The pattern view's context menu as its builder lays it out.
#include "app/views/PicView.h"
#include "app/views/PicViewMenu.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/tests/StartedStore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>

namespace {

using tarvex::BuildPicViewMenu;
using tarvex::PicViewMenuState;

// The entries of `menu`, "-" for a separator, a popup's title with ">".
QStringList Entries(const QMenu& menu) {
    QStringList entries;
    for (const QAction* entry : menu.actions()) {
        entries.append(entry->isSeparator()       ? u"-"_qs
                       : entry->menu() != nullptr ? entry->text() + u'>'
                                                  : entry->text());
    }
    return entries;
}

// Looks only at the direct entries of `menu` and matches the exact title, "&" included, so a
// nested popup takes nested calls. It throws instead of returning null, which lets callers
// dereference at once. The popup belongs to its menu, so the reference is valid only while the
// built menu lives.
QMenu& Popup(const QMenu& menu, const QString& title) {
    for (const QAction* entry : menu.actions()) {
        if (entry->menu() != nullptr && entry->text() == title) {
            return *entry->menu();
        }
    }
    throw std::logic_error("no popup " + title.toStdString());
}

// Every entry with a command, through the popups.
void CollectCommands(const QMenu& menu, std::map<std::uint32_t, const QAction*>& commands) {
    for (const QAction* entry : menu.actions()) {
        if (entry->menu() != nullptr) {
            // The popup's own action is not recorded, although it may carry data too: a template
            // type's popup holds its type number, which would otherwise mix with the command ids.
            CollectCommands(*entry->menu(), commands);
        } else if (!entry->isSeparator()) {
            // An entry without data lands under 0, and a later entry with the same id replaces an
            // earlier one.
            commands[entry->data().toUInt()] = entry;
        }
    }
}

// Returns ids, not actions, so the result outlives the menu. A greyed popup title would not show
// up here, only the commands inside it.
std::set<std::uint32_t> Greyed(const QMenu& menu) {
    std::map<std::uint32_t, const QAction*> commands;
    CollectCommands(menu, commands);
    std::set<std::uint32_t> greyed;
    for (const auto& [id, entry] : commands) {
        if (!entry->isEnabled()) {
            greyed.insert(id);
        }
    }
    return greyed;
}

// Everything allowed, the document saved.
PicViewMenuState Allowed() {
    // The show flags and drawEnabled are left at their defaults. Drawing is on by default: a
    // default state leaves 34092 enabled in the table of greyed entries, and only the "drawing
    // disabled" row greys it.
    return {.canUndo = true,
            .canCopy = true,
            .canPaste = true,
            .hasRange = true,
            .canEditProperties = true,
            .singleCopy = true,
            .saved = true,
            .copyTargets = {},
            .volumes = {},
            .templateGroups = {}};
}

class PicViewMenuTest : public StartedStore {};

TEST_F(PicViewMenuTest, TheEntriesKeepTheirPlaces) {
    const auto menu = BuildPicViewMenu(Allowed());
    // The whole list is compared, so a new or moved entry fails here.
    // DISABLED_ShotsInBothLanguages picks popups by their position in this list and has to follow
    // a change of the order.
    EXPECT_EQ(Entries(*menu), (QStringList{u"Color &Picker"_qs,
                                           u"Undo"_qs,
                                           u"Modify Canvas Size"_qs,
                                           u"Color &Select"_qs,
                                           u"Reset Middle Line"_qs,
                                           u"-"_qs,
                                           u"Cu&t"_qs,
                                           u"&Copy"_qs,
                                           u"&Paste"_qs,
                                           u"-"_qs,
                                           u"Copy To>"_qs,
                                           u"Select>"_qs,
                                           u"-"_qs,
                                           u"Settings>"_qs,
                                           u"Template>"_qs,
                                           u"-"_qs,
                                           u"Send All Files To>"_qs,
                                           u"Send Machine Files To>"_qs,
                                           u"-"_qs,
                                           u"Property"_qs}));
    const QMenu& templates = Popup(*menu, u"Template"_qs);
    EXPECT_EQ(Entries(templates),
              (QStringList{u"Standard"_qs, u"Custom...>"_qs, u"Save"_qs, u"-"_qs, u"File"_qs}));
    // Without template groups or volumes the run-time popups keep just their fixed entry, with no
    // separator.
    EXPECT_EQ(Entries(Popup(templates, u"Custom..."_qs)), QStringList{u"Other"_qs});
    EXPECT_EQ(Entries(Popup(*menu, u"Settings"_qs)),
              (QStringList{u"&Grid"_qs, u"&Hint"_qs, u"&Icon"_qs, u"Middle Line"_qs, u"-"_qs,
                           u"&Draw"_qs, u"Pen And Brush"_qs}));
    EXPECT_EQ(Entries(Popup(*menu, u"Send All Files To"_qs)), QStringList{u"Custom..."_qs});
}

TEST_F(PicViewMenuTest, EntriesAreGreyedByWhatTheViewAllows) {
    struct Case {
        const char* name;
        PicViewMenuState state;
        std::set<std::uint32_t> greyed;
    };
    PicViewMenuState disabled = Allowed();
    disabled.drawEnabled = false;
    // The sets hold command ids. 57635, 57637 and 32914 occur in both rows because either missing
    // permission greys them, while 57634 stays enabled when only drawing is off.
    const Case cases[] = {
        {.name = "everything allowed", .state = Allowed(), .greyed = {}},
        {.name = "nothing allowed, never saved",
         .state = {},
         .greyed = {57643, 34105, 57635, 57634, 57637, 32916, 32917, 32918, 32910, 34108, 34111,
                    32914}},
        {.name = "drawing disabled",
         .state = disabled,
         .greyed = {34092, 57635, 57637, 32913, 32912, 32911, 32914}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The temporary menu lives until the end of this statement, long enough for Greyed to copy
        // the ids out of it.
        EXPECT_EQ(Greyed(*BuildPicViewMenu(test.state)), test.greyed);
    }
}

TEST_F(PicViewMenuTest, TheSettingsAreChecked) {
    PicViewMenuState state;
    state.showGrid = true;
    state.showMiddleLine = true;
    const auto menu = BuildPicViewMenu(state);
    const QMenu& settings = Popup(*menu, u"Settings"_qs);
    QStringList checked;
    for (const QAction* entry : settings.actions()) {
        if (entry->isChecked()) {
            checked.append(entry->text());
        }
    }
    // Comparing the full list also proves that no other settings entry is checked.
    EXPECT_EQ(checked, (QStringList{u"&Grid"_qs, u"Middle Line"_qs}));
}

PicViewMenuState WithRunTimeEntries() {
    PicViewMenuState state = Allowed();
    // This one target, for tab 2, is expected under command 45314.
    state.copyTargets = {{.tab = 2, .caption = u"Jacquard"_qs, .view = nullptr}};
    // The second volume has no name, so its caption has to fall back to "removable disk" before
    // the path.
    state.volumes = {{u"KNIT"_qs, u"/media/user/KNIT"_qs}, {QString(), u"/media/user/disk"_qs}};
    state.templateGroups = {
        {.type = {1, u"Plain"_qs}, .templates = {{4, u"Jersey"_qs}, {9, u"Rib"_qs}}},
        // Beyond the commands' range: left out with its type.
        {.type = {2, u"Tuck"_qs}, .templates = {{9000, u"Far"_qs}}},
    };
    return state;
}

TEST_F(PicViewMenuTest, OtherTabsVolumesAndTemplatesAreAddedWithTheirCommands) {
    const auto menu = BuildPicViewMenu(WithRunTimeEntries());
    std::map<std::uint32_t, const QAction*> commands;
    CollectCommands(*menu, commands);
    // A missing command gives an empty caption, so the comparison fails with a readable message
    // where at() alone would throw.
    const auto caption = [&commands](std::uint32_t id) {
        return commands.contains(id) ? commands.at(id)->text() : QString();
    };
    EXPECT_EQ(Entries(Popup(*menu, u"Copy To"_qs)),
              (QStringList{u"File"_qs, u"Clipboard"_qs, u"-"_qs, u"Jacquard"_qs}));
    EXPECT_EQ(caption(45314), u"Jacquard"_qs);
    // The two send popups list the same volumes under separate first ids, and the offset is the
    // index of the volume: 45569 and 45825 both mean the second one.
    for (const std::uint32_t first : {45568u, 45824u}) {
        EXPECT_EQ(caption(first), u"KNIT (/media/user/KNIT)"_qs);
        EXPECT_EQ(caption(first + 1), u"removable disk (/media/user/disk)"_qs);
    }
    // Four entries are the two volumes, "Custom..." and a separator.
    EXPECT_EQ(Entries(Popup(*menu, u"Send Machine Files To"_qs)).size(), 4);
    const QMenu& custom = Popup(Popup(*menu, u"Template"_qs), u"Custom..."_qs);
    EXPECT_EQ(Entries(custom), (QStringList{u"Other"_qs, u"-"_qs, u"Plain>"_qs}));
    // The type number sits on the popup's own action, which CollectCommands skips, so it is read
    // through menuAction().
    EXPECT_EQ(Popup(custom, u"Plain"_qs).menuAction()->data().toInt(), 1);
    // A template's command is 49153 plus its id: 4 gives 49157 and 9 gives 49162.
    EXPECT_EQ(caption(49157), u"Jersey"_qs);
    EXPECT_EQ(caption(49162), u"Rib"_qs);
}

TEST_F(PicViewMenuTest, RunTimeEntriesNeedASavedDocumentCopiesAndDrawing) {
    // Each state takes away one condition from the same full set, so an entry that disappears can
    // be traced to that condition.
    PicViewMenuState unsaved = WithRunTimeEntries();
    unsaved.saved = false;
    PicViewMenuState disabled = WithRunTimeEntries();
    disabled.drawEnabled = false;
    PicViewMenuState noCopy = WithRunTimeEntries();
    noCopy.canCopy = false;

    EXPECT_EQ(Entries(Popup(*BuildPicViewMenu(unsaved), u"Send All Files To"_qs)),
              QStringList{u"Custom..."_qs});
    const auto withoutDrawing = BuildPicViewMenu(disabled);
    EXPECT_EQ(Entries(Popup(Popup(*withoutDrawing, u"Template"_qs), u"Custom..."_qs)),
              QStringList{u"Other"_qs});
    // "File" and "Clipboard" remain, and the separator goes together with the tab entries.
    EXPECT_EQ(Entries(Popup(*withoutDrawing, u"Copy To"_qs)).size(), 2);
    EXPECT_EQ(Entries(Popup(*BuildPicViewMenu(noCopy), u"Copy To"_qs)).size(), 2);

    PicViewMenuState onlyEmptyType = Allowed();
    onlyEmptyType.templateGroups = {{.type = {2, u"Tuck"_qs}, .templates = {{9000, u"Far"_qs}}}};
    const auto withoutTemplates = BuildPicViewMenu(onlyEmptyType);
    EXPECT_EQ(Entries(Popup(Popup(*withoutTemplates, u"Template"_qs), u"Custom..."_qs)),
              QStringList{u"Other"_qs})
        << "no separator without a popup after it";
}

TEST_F(PicViewMenuTest, SendCommandsNameTheirVolume) {
    using tarvex::VolumeOfCommand;
    // Each range holds 26 volumes: 45568 to 45593 for all files and 45824 to 45849 for machine
    // files. The index is the id minus the first of its range, so 45593 gives 25. Ids just past
    // either range, and ordinary menu commands such as 32913, give an empty result, which must be
    // tested before it is dereferenced.
    EXPECT_EQ(VolumeOfCommand(45568)->volume, 0u);
    EXPECT_TRUE(VolumeOfCommand(45568)->allFiles);
    EXPECT_EQ(VolumeOfCommand(45593)->volume, 25u);
    EXPECT_FALSE(VolumeOfCommand(45594));
    EXPECT_FALSE(VolumeOfCommand(45824)->allFiles);
    EXPECT_EQ(VolumeOfCommand(45849)->volume, 25u);
    EXPECT_FALSE(VolumeOfCommand(45850));
    EXPECT_FALSE(VolumeOfCommand(32913));
}

// Not a check: renders the menu and its run-time popups in English and in
// Chinese as PNG files under /tmp/picview-menu-shots/ to be looked at. Run
// with --gtest_also_run_disabled_tests
// --gtest_filter='PicViewMenuTest.DISABLED_*'.
TEST_F(PicViewMenuTest, DISABLED_ShotsInBothLanguages) {
    platform::substituteChineseFonts();
    const QString folder = u"/tmp/picview-menu-shots"_qs;
    QDir().mkpath(folder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // The language is set before the menu is built on each pass, so that each sheet gets its
        // own texts.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        PicViewMenuState state = WithRunTimeEntries();
        state.canPaste = false;
        state.showGrid = true;
        const auto menu = BuildPicViewMenu(state);
        // Popups are taken by position because their titles change with the language: 13 is
        // Settings, 14 Template, 17 Send Machine Files To, and 1 inside Template is Custom....
        QMenu& templates = *menu->actions().at(14)->menu();
        std::vector<QMenu*> shown{menu.get(), menu->actions().at(13)->menu(), &templates,
                                  templates.actions().at(1)->menu(),
                                  menu->actions().at(17)->menu()};
        std::vector<QPixmap> pictures;
        QSize size(0, 0);
        for (QMenu* popup : shown) {
            // The popups are never shown, so they are given their natural size before grab()
            // renders them.
            popup->adjustSize();
            pictures.push_back(popup->grab());
            // Widths add up with a gap of 8 pixels after each picture, and the tallest picture
            // sets the height: widths of 200 and 150 make 366.
            size = {size.width() + pictures.back().width() + 8,
                    std::max(size.height(), pictures.back().height())};
        }
        QPixmap sheet(size);
        // A new pixmap has undefined content, and the gaps and the space below shorter popups are
        // not painted over.
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        int x = 0;
        for (const QPixmap& picture : pictures) {
            painter.drawPixmap(x, 0, picture);
            x += picture.width() + 8;
        }
        painter.end();
        sheet.save(u"%1/%2-context-menu.png"_qs.arg(folder, language));
    }
}

}  // namespace
