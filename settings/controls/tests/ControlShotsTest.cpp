/*
 * Renders property grid cells and two dialogs to image files, once per language. Each pass selects
 * the language first and then builds its widgets anew, because texts such as the selection
 * dialog's column header are looked up during construction. Events are processed before each
 * picture so that pending layout and editor changes are in it.
 */
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/controls/CustomGrid.h"
#include "settings/controls/FontColourDialog.h"
#include "settings/controls/IconCombo.h"
#include "settings/controls/PropertyItems.h"
#include "settings/controls/SelectDlg.h"
#include "settings/tests/StartedStore.h"

#include <QAbstractItemView>
#include <QDir>
#include <QHeaderView>
#include <QPainter>

namespace {

using ControlShots = StartedStore;

// Three discs on transparent ground, told apart by colour, so that a picture shows which index was
// drawn.
QList<QPixmap> shotImages() {
    QList<QPixmap> images;
    for (const Qt::GlobalColor colour : {Qt::darkRed, Qt::darkGreen, Qt::darkBlue}) {
        QPixmap image(16, 16);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setBrush(QColor(colour));
        painter.drawEllipse(1, 1, 13, 13);
        images += image;
    }
    return images;
}

// Not a check: renders the grid items, with the slider and then the icon
// list open, and the select and font dialogs, in English and in Chinese as
// PNG files under /tmp/controls-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='ControlShots*'.
TEST_F(ControlShots, DISABLED_GridItemsAndDialogsInBothLanguages) {
    platform::substituteChineseFonts();
    // Saving an image does not create missing folders, so the folder has to exist first.
    QDir().mkpath(u"/tmp/controls-shots"_qs);
    const QStringList names{u"Knit"_qs, u"Tuck"_qs, u"Transfer"_qs};
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        prefsmith::CustomGrid grid(6, 2);
        grid.horizontalHeader()->hide();
        grid.verticalHeader()->hide();
        grid.setColumnWidth(0, 90);
        grid.setColumnWidth(1, 200);
        // The order of the labels must match the rows the items are put in below.
        const QStringList labels{u"Icon list"_qs, u"Icon"_qs,   u"Button"_qs,
                                 u"Select"_qs,    u"Slider"_qs, u"Font"_qs};
        for (int row = 0; row < labels.size(); ++row) {
            grid.setItem(row, 0, new QTableWidgetItem(labels[row]));
        }
        grid.setItem(0, 1, new prefsmith::IconListItem(1, shotImages(), names));
        grid.setItem(1, 1, new prefsmith::IconGridItem(shotImages(), 2));
        // The empty sender is enough here, as nothing clicks the button.
        grid.setItem(2, 1, new prefsmith::ButtonItem(u"Reset"_qs, 1, {}));
        auto* select = new prefsmith::SelectItem(names);
        select->setData(Qt::EditRole, u"Tuck"_qs);
        grid.setItem(3, 1, select);
        grid.setItem(4, 1, new prefsmith::SliderItem(40));
        grid.setItem(5, 1, new prefsmith::FontItem(QFont(u"Serif"_qs, 12)));
        grid.resize(320, 200);
        grid.show();
        // Row 4 holds the slider. Making row 0 current further down moves on to the icon list, so
        // each picture shows one open editor.
        grid.setCurrentCell(4, 1);
        grid.edit(grid.currentIndex());
        QCoreApplication::processEvents();
        // The language goes into the name, so the second pass does not overwrite the first; each
        // pass writes five files.
        grid.grab().save(u"/tmp/controls-shots/%1-grid-slider.png"_qs.arg(language));
        grid.setCurrentCell(0, 1);
        grid.edit(grid.currentIndex());
        QCoreApplication::processEvents();
        grid.grab().save(u"/tmp/controls-shots/%1-grid-icons.png"_qs.arg(language));
        // The combo box exists only while the icon cell is being edited, so it is looked up after
        // edit().
        auto* combo = grid.findChild<prefsmith::IconCombo*>();
        ASSERT_NE(combo, nullptr);
        combo->showPopup();
        QCoreApplication::processEvents();
        // The popup is a window of its own and would be missing from a picture of the grid; it is
        // reached through the combo box's view.
        combo->view()->window()->grab().save(
            u"/tmp/controls-shots/%1-icon-combo.png"_qs.arg(language));
        combo->hidePopup();

        // Shown without exec(), which would block the test until someone closed the dialog. Row 1,
        // "Tuck", starts out selected.
        prefsmith::SelectDlg dialog(1, names);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.grab().save(u"/tmp/controls-shots/%1-select.png"_qs.arg(language));
        prefsmith::FontColourDialog fonts(QFont(u"Serif"_qs, 12), 0x000000FF);
        fonts.show();
        QCoreApplication::processEvents();
        fonts.grab().save(u"/tmp/controls-shots/%1-font.png"_qs.arg(language));
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
