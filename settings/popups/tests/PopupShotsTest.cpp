/*
 * Renders the pop-ups and calculators to PNG files for a person to compare. The outer loop runs
 * once per language: it starts the language manager, sets the language, builds and saves the
 * windows, and stops the manager. The language is set before a window is built, since windows such
 * as CTipWnd pick their font in the constructor. Stack windows go at the end of a pass, while the
 * two notices, made with new, are brought to their own end.
 */
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/calculators/CalculatorDlg.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/calculators/StandardCalculatorPopup.h"
#include "settings/popups/BitmapToolTipCtrl.h"
#include "settings/popups/HotComboBox.h"
#include "settings/popups/ImgDialogBase.h"
#include "settings/popups/MsnWnd.h"
#include "settings/popups/QQWnd.h"
#include "settings/popups/TipWnd.h"
#include "settings/tests/StartedStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace {

using PopupShots = StartedStore;

const QString kFolder = u"/tmp/popup-shots"_qs;

// Events are processed between show and grab so that the window has been laid out. Names look like
// English-tip-single.png, so the two languages do not overwrite each other.
void save(QWidget& window, const QString& language, const QString& name) {
    window.show();
    QCoreApplication::processEvents();
    window.grab().save(u"%1/%2-%3.png"_qs.arg(kFolder, language, name));
}

QImage sampleCells() {
    QImage cells(6, 4, QImage::Format_Indexed8);
    // White for all indices, then three coloured exceptions. Rows 0 and 3 stay at index 0 and
    // appear blank.
    QList<QRgb> palette(256, qRgb(255, 255, 255));
    palette[1] = qRgb(220, 40, 40);
    palette[2] = qRgb(40, 90, 220);
    palette[8] = qRgb(250, 230, 60);
    cells.setColorTable(palette);
    cells.fill(0);
    for (int x = 0; x < 6; ++x) {
        cells.setPixel(x, 1, 1);
        // Even columns get blue, odd ones yellow, so neighbouring cells in this row differ.
        cells.setPixel(x, 2, x % 2 == 0 ? 2 : 8);
    }
    return cells;
}

// Not a check: renders every pop-up and calculator in English and in Chinese
// as PNG files under /tmp/popup-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='PopupShots*'.
TEST_F(PopupShots, DISABLED_EveryPopupInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(kFolder);
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));

        prefsmith::CBitmapToolTipCtrl tip;
        const QImage cells = sampleCells();
        tip.SetColor({{1, 1}, {2, 1}, {8, 0}});
        tip.SetBitmap(&cells, 16);
        tip.SetDelayTime(0);
        tip.Popup({200, 200});
        QCoreApplication::processEvents();
        save(tip, language, u"bitmap-tip"_qs);

        QLineEdit owner;
        prefsmith::DoStandardCalculator(&owner, 0, 255);
        // The call hands back no window here; the pop-up is found as a child of the line edit it
        // was opened for.
        auto* popup = owner.findChild<prefsmith::CStandardCalculatorPopup*>();
        save(*popup, language, u"keypad-popup"_qs);
        popup->close();

        prefsmith::CStandardCalculatorDlg keypad(CLanguageHelper::GetLangString(u"Color"_qs), 0,
                                                 255);
        save(keypad, language, u"keypad-dialog"_qs);
        prefsmith::CCalculatorDlg full(CLanguageHelper::GetLangString(u"Color"_qs), 0, 255);
        save(full, language, u"calculator-dialog"_qs);
        // One picture for each mode, saved as easy-pad-0 to easy-pad-2.
        for (const int mode : {0, 1, 2}) {
            prefsmith::CEasyCalculatorDlg pad(mode, nullptr, 5);
            save(pad, language, u"easy-pad-%1"_qs.arg(mode));
        }
        prefsmith::CTipWnd single;
        single.ShowTips({100, 100}, CLanguageHelper::GetLangString(u"Color"_qs), 0);
        save(single, language, u"tip-single"_qs);
        // A second window, because both tips use index 0 and one window would not show the same
        // index twice.
        prefsmith::CTipWnd multi;
        multi.ShowTips({100, 100}, u"Rib|1x1 rib, both beds|every needle"_qs, 0);
        save(multi, language, u"tip-multi"_qs);

        QWidget holder;
        holder.resize(220, 40);
        // The holder owns the combo box and deletes it at the end of the pass.
        auto* combo = new prefsmith::CHotComboBox(&holder);
        combo->setGeometry(10, 8, 200, 24);
        combo->Init();
        combo->AddItem(CLanguageHelper::GetLangString(u"Color"_qs), u"Rib|1x1"_qs);
        save(holder, language, u"hot-combo-flat"_qs);
        // The focus gives the box its sunken look; events are processed so that the change has
        // taken effect before the second picture.
        combo->setFocus();
        QCoreApplication::processEvents();
        save(holder, language, u"hot-combo-sunken"_qs);
        auto* sliding = new prefsmith::CMsnWnd;
        sliding->CreateMsgWindow();
        sliding->SetPromptMessage(u"Hint"_qs);
        sliding->SetPromptMessage(u"export success!"_qs);
        sliding->SetPromptMessage(u"import success!"_qs);
        // Taken to the end of the rise first, so that the picture shows the whole notice.
        while (sliding->rising()) {
            sliding->OnRiseTick();
        }
        save(*sliding, language, u"notice-sliding"_qs);
        // Sliding notices share their height: this one goes all the way down.
        sliding->onStayOver();
        // No events are processed inside the loop, so a deferred deletion cannot take the notice
        // between two ticks.
        while (sliding->falling()) {
            sliding->OnFallTick();
        }
        auto* fading = new prefsmith::CQQWnd;
        fading->CreateMsgWindow();
        save(*fading, language, u"notice-fading"_qs);
        // Ends the notice at once instead of waiting for its stay and collapse.
        fading->close();
        QImage picture(300, 200, QImage::Format_ARGB32);
        // Only the rounded rectangle is painted, so the corners stay transparent and the dialog
        // gets a picture with a shape of its own.
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setBrush(QColor(60, 110, 170));
        painter.drawRoundedRect(picture.rect().adjusted(0, 0, -1, -1), 24, 24);
        // Painting has to be finished before the picture is handed to the dialog.
        painter.end();
        prefsmith::CImgDialogBase face(picture, 1);
        auto* ok = new QPushButton(CLanguageHelper::GetLangString(u"OK"_qs), &face);
        ok->setGeometry(110, 80, 80, 28);
        save(face, language, u"image-dialog"_qs);
        // The windows declared in this pass are destroyed after this call, so their destructors
        // run with the language manager already stopped.
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
