/*
 * Builds option dialogs over a small knit document and saves a picture of each, once per language.
 * A table pairs a file name with a factory, and the loop calls the factory after the language is
 * set, so that the dialog's constructor already runs under it. The document, the view and the
 * colour change are made once and reach the factories by reference, so they have to live as long
 * as the table is used.
 */
#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/dialogs/ColorListPanels.h"
#include "drawing/dialogs/FillDlgs.h"
#include "drawing/dialogs/PenBrushDlgs.h"
#include "drawing/dialogs/RowColDlgs.h"
#include "drawing/dialogs/ShadowDlg.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/view/NetworkView.h"
#include "language/LanguageHelper.h"
#include "platform/fonts/ChineseFonts.h"
#include "settings/tests/StartedStore.h"

#include <QDir>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using DialogShots = StartedStore;

// Not a check: renders every tool option dialog in English and in Chinese as
// PNG files under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='DialogShots*'.
TEST_F(DialogShots, DISABLED_EveryDialogInBothLanguages) {
    platform::substituteChineseFonts();
    // Saving a picture creates no folder, so this one has to exist first; mkpath also succeeds
    // when it is already there.
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    drawtest::TestDocument document;
    // The fixture's addItem sets only an index and a colour, so the names are given here.
    for (auto& [index, item] : document.m_items) {
        item->strName = u"Knit %1"_qs.arg(index);
    }
    // The canvas is filled with code 1, and the one cell set to 3 gives it a second colour.
    QImage& canvas = *document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {4, 4}, 1).pBitmap;
    canvas.setPixel(1, 1, 3);
    sketchkit::CNetworkView view;
    view.SetDocument(&document);
    view.SetPageIndex(0);
    sketchkit::CChgClrAction change(view, {0, 0, 4, 4}, sketchkit::CChgClrAction::Scope::Inside);
    using Make = std::function<std::unique_ptr<QDialog>()>;
    // Factories instead of finished dialogs, because each is called twice, once for each language.
    const std::vector<std::pair<QString, Make>> dialogs = {
        {u"line"_qs, [] { return std::make_unique<sketchkit::CLineDlg>(); }},
        {u"rect"_qs, [] { return std::make_unique<sketchkit::CRectDlg>(u"Rectangle"_qs); }},
        {u"curve"_qs, [] { return std::make_unique<sketchkit::CCurveDlg>(); }},
        {u"text"_qs, [] { return std::make_unique<sketchkit::CTextDlg>(); }},
        {u"airbrush"_qs, [] { return std::make_unique<sketchkit::CAirBrushDlg>(); }},
        {u"rubber"_qs, [] { return std::make_unique<sketchkit::CRubberDlg>(); }},
        {u"select"_qs, [] { return std::make_unique<sketchkit::CSelectDlg>(); }},
        {u"fill"_qs, [&view] { return std::make_unique<sketchkit::CFillDlg>(view); }},
        {u"fillcopy"_qs, [] { return std::make_unique<sketchkit::CFillCopyDlg>(); }},
        {u"fillrow"_qs, [] { return std::make_unique<sketchkit::CFillOneCircleDlg>(); }},
        {u"border"_qs, [] { return std::make_unique<sketchkit::CBorderDlg>(); }},
        {u"insert"_qs,
         [] {
             // The fields are set after construction and before the loop shows the dialog.
             auto dialog = std::make_unique<sketchkit::CInsertRowColDlg>(0, 0, 4, 6, 33);
             dialog->m_bRow = true;
             dialog->m_bUseClip = true;
             return dialog;
         }},
        {u"delete"_qs,
         [] {
             auto dialog = std::make_unique<sketchkit::CDeleteRowColDlg>(0, 0, 4, 6, 36);
             dialog->m_bRow = true;
             return dialog;
         }},
        {u"shadow"_qs, [&view] { return std::make_unique<sketchkit::CShadowDlg>(view); }},
        {u"selectcolor"_qs,
         [&document] {
             // Items 1 and 3 are among the items 0 to 4 that the fixture makes.
             auto panel = std::make_unique<sketchkit::CSelectColorDlg>(&document.m_items, nullptr);
             panel->SelectColor(1);
             panel->SelectColor(3);
             return panel;
         }},
        {u"shieldcolor"_qs,
         [&document] {
             auto panel = std::make_unique<sketchkit::CShieldColorDlg>(&document.m_items, nullptr);
             panel->SelectColor(2);
             return panel;
         }},
        {u"replacecolor"_qs,
         [&document, &change, &view] {
             return std::make_unique<sketchkit::CChgColorDlg>(&document.m_items, change, view);
         }},
    };
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        // Ends the test on failure, as the pictures would otherwise be saved under the name of a
        // language they do not show.
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        for (const auto& [name, make] : dialogs) {
            // Destroyed at the end of each pass, so no dialog is left when the language manager
            // stops.
            const std::unique_ptr<QDialog> dialog = make();
            dialog->show();
            // Handles the events that show() left in the queue before the picture is taken.
            QCoreApplication::processEvents();
            // The first picture of the first round is English-line.png.
            dialog->grab().save(u"/tmp/dialog-shots/%1-%2.png"_qs.arg(language, name));
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
