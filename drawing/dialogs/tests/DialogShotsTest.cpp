/*
 * Renders dialogs, pickers, property sheets and canvas views to PNG files for a person to look at;
 * the few assertions only guard the setup. The tests build a small document or page, show the
 * widget, run the pending events so that layout and painting are done, and then grab it. Where
 * both languages are wanted, the language is made current before any widget is built, because
 * captions are translated when a dialog first shows. All tests carry the DISABLED_ prefix, so an
 * ordinary run skips them.
 */
#include "drawing/dialogs/ChgColorDlg.h"
#include "drawing/dialogs/ColorListPanels.h"
#include "drawing/dialogs/CopyDlgs.h"
#include "drawing/dialogs/FillDlgs.h"
#include "drawing/dialogs/MirrorDlgs.h"
#include "drawing/dialogs/ModifySizeDlg.h"
#include "drawing/dialogs/MoveDlg.h"
#include "drawing/dialogs/PenBrushDlgs.h"
#include "drawing/dialogs/RowColDlgs.h"
#include "drawing/dialogs/ShadowDlg.h"
#include "drawing/dialogs/StretchDlg.h"
#include "drawing/dialogs/ToolOptionDlgs.h"
#include "drawing/objects/DrawMagicWand.h"
#include "drawing/objects/DrawPoly.h"
#include "drawing/objects/DrawRange.h"
#include "drawing/pickers/ArrowPicker.h"
#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/EffectDlg.h"
#include "drawing/pickers/HatchWellWnd.h"
#include "drawing/pickers/LinePicker.h"
#include "drawing/pickers/MyTabCtrl.h"
#include "drawing/properties/LineProperty.h"
#include "drawing/properties/TextFormatPage.h"
#include "drawing/properties/TextProperty.h"
#include "drawing/tests/DrawFixture.h"
#include "drawing/tools/RangeMoveTool.h"
#include "drawing/undo/CanvasActions.h"
#include "drawing/view/NetworkView.h"
#include "language/LanguageHelper.h"
#include "platform/support/ChineseFonts.h"
#include "settings/groups/DrawingToolSettings.h"
#include "settings/sheet/PropertySetting.h"
#include "settings/tests/StartedStore.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

using DialogShots = StartedStore;

// A 40 x 30 knit canvas of diagonal stripes in five colours, for the view shots.
QImage& AddStripedCanvas(drawtest::TestDocument& document) {
    // The reference leads to the page's own bitmap, so it is valid only as long as the document.
    // Pixels hold colour numbers, not colour values.
    QImage& canvas = *document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {40, 30}).pBitmap;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The number changes every three columns and every two rows and wraps after 4. Cell
            // (7, 5) gives 2 + 2 = 4, and cell (9, 5) gives 3 + 2 = 5, which wraps to 0.
            canvas.setPixel(x, y, static_cast<uint>((x / 3 + y / 2) % 5));
        }
    }
    return canvas;
}

// The view needs its document before a page can be chosen. OnInitialUpdate is called directly, and
// callers set their zoom only after this has run. The document must outlive the view, which is why
// the tests declare it first.
void ShowFirstPage(sketchkit::CNetworkView& view, drawtest::TestDocument& document) {
    view.SetDocument(&document);
    view.SetPageIndex(0);
    view.resize(240, 200);
    view.show();
    view.OnInitialUpdate();
}

// A range tool that moves nothing, for "Smooth Move".
class StillRange : public sketchkit::RangeMoveTool {
public:
    StillRange() : RangeMoveTool(13) {}
    void MoveDrawRange(sketchkit::EditView& /*view*/, int /*direction*/, int /*cut*/) override {}
};

// Not a check: renders every tool option dialog in English and in Chinese as
// PNG files under /tmp/dialog-shots/ to be looked at. Run with
// --gtest_also_run_disabled_tests --gtest_filter='DialogShots*'.
TEST_F(DialogShots, DISABLED_EveryDialogInBothLanguages) {
    // Done before the first widget is built, so that the Chinese captions are drawn with the
    // substituted fonts.
    platform::substituteChineseFonts();
    // Creates missing parent folders too and succeeds if the folder is already there. Saving a
    // picture does not create folders, and the result of save is not checked, so without this line
    // the run would pass and leave no files.
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    drawtest::TestDocument document;
    for (auto& [index, item] : document.m_items) {
        item->strName = u"Knit %1"_qs.arg(index);
    }
    QImage& canvas = *document.addCanvas(u"VIEW_TYPE_KNIT"_qs, {4, 4}, 1).pBitmap;
    // A second colour on a page otherwise filled with 1, so the replace-colour dialog has more
    // than one row to show.
    canvas.setPixel(1, 1, 3);
    sketchkit::CNetworkView view;
    view.SetDocument(&document);
    view.SetPageIndex(0);
    // This action, the view, the range and the document are captured by reference in the factories
    // below, so they have to outlive the list and every dialog made from it.
    sketchkit::CChgClrAction change(view, {0, 0, 4, 4}, sketchkit::CChgClrAction::Scope::Inside);
    StillRange range;
    using Make = std::function<std::unique_ptr<QDialog>()>;
    // The list holds factories and not dialogs, because each language needs a fresh one: a
    // TranslatedDialog translates its texts only on its first show. The string is the file name's
    // second part, so it must be unique, or one picture would overwrite another.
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
             auto dialog = std::make_unique<sketchkit::CInsertRowColDlg>(0, 0, 4, 6, 33);
             // The options are public fields, set between construction and the first show so that
             // the controls can start from them.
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
        {u"vertmirror"_qs, [] { return std::make_unique<sketchkit::CVertMirrorDlg>(); }},
        {u"horimirror"_qs, [] { return std::make_unique<sketchkit::CHoriMirrorDlg>(); }},
        {u"horimirror2"_qs, [] { return std::make_unique<sketchkit::CHoriMirror2Dlg>(); }},
        {u"mirrorcopy"_qs, [&view] { return std::make_unique<sketchkit::CMirrorCopyDlg>(view); }},
        {u"linecopy"_qs, [] { return std::make_unique<sketchkit::CLineCopyDlg>(); }},
        {u"matrixcopy"_qs, [] { return std::make_unique<sketchkit::CMatrixCopyDlg>(); }},
        {u"batchcopy"_qs, [] { return std::make_unique<sketchkit::CBatchCopyDlg>(true); }},
        {u"modifysize"_qs,
         [] {
             auto dialog = std::make_unique<sketchkit::CModifySizeDlg>(2);
             // Current and target sizes start equal, at 500 columns by 800 rows, so the dialog
             // opens with no change entered.
             dialog->m_nCurCols = dialog->m_nToCols = 500;
             dialog->m_nCurRows = dialog->m_nToRows = 800;
             return dialog;
         }},
        {u"stretch"_qs, [] { return std::make_unique<sketchkit::CStretchDlg>(10, 7); }},
        {u"move"_qs,
         [&view, &range] { return std::make_unique<sketchkit::CMoveDlg>(view, range); }},
        {u"selectcolor"_qs,
         [&document] {
             auto panel = std::make_unique<sketchkit::CSelectColorDlg>(&document.m_items, nullptr);
             // Colours are picked before the panel is shown, so the picture has filled rows; an
             // untouched panel would show an empty list.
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
             // One action serves both languages. The dialog is shown but OK is never pressed, so
             // the first picture leaves no replacements behind for the second.
             return std::make_unique<sketchkit::CChgColorDlg>(&document.m_items, change, view);
         }},
    };
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        // The manager is started and stopped once per language, around all the dialogs of that
        // language.
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        for (const auto& [name, make] : dialogs) {
            // Destroyed at the end of each turn, so only one dialog exists at a time and none is
            // left when the language manager stops.
            const std::unique_ptr<QDialog> dialog = make();
            dialog->show();
            // Showing a widget only queues part of its work. Running the pending events first
            // keeps a half laid out dialog from being grabbed.
            QCoreApplication::processEvents();
            // Both place markers are filled in one call, which gives names such as
            // English-line.png.
            dialog->grab().save(u"/tmp/dialog-shots/%1-%2.png"_qs.arg(language, name));
        }
        CLanguageHelper::StopLanguageManager();
    }
}

// Not a check either: a page with a cell range at zoom 2 (the marching
// border), 5 (circles) and 12 (rounded squares), as PNG files under
// /tmp/dialog-shots/.
TEST_F(DialogShots, DISABLED_TheRangeOutlineAtEachZoom) {
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    drawtest::TestDocument document;
    AddStripedCanvas(document);
    // The document takes ownership of the range. The first rectangle is the selection, and the
    // second matches the 40 x 30 cells of the striped canvas, so keep it in step with
    // AddStripedCanvas.
    document.Add(std::make_unique<sketchkit::CDrawRange>(platform::Rect{2, 2, 9, 7},
                                                         platform::Rect{0, 0, 40, 30}),
                 0, -1);
    SetDrawParameters(DrawSelection, 2);
    sketchkit::CNetworkView view;
    ShowFirstPage(view, document);
    // One view goes through all three zooms. Events are run after each change, so the picture
    // shows the new zoom and not the one before.
    for (const float zoom : {2.0F, 5.0F, 12.0F}) {
        view.SetZoom(zoom);
        QCoreApplication::processEvents();
        // Only the viewport is grabbed, which leaves out the frame and scroll bars. The cast keeps
        // the file name free of decimals: 2.0 becomes range-zoom2.png.
        view.viewport()->grab().save(
            u"/tmp/dialog-shots/range-zoom%1.png"_qs.arg(static_cast<int>(zoom)));
    }
}

// Not a check either: a copied range floating at the pointer and the focus
// rectangle of a picture dragged over the view, as PNG files under
// /tmp/dialog-shots/.
TEST_F(DialogShots, DISABLED_AFloatingPasteAndADropFocus) {
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    drawtest::TestDocument document;
    QImage& canvas = AddStripedCanvas(document);
    sketchkit::CNetworkView view;
    ShowFirstPage(view, document);
    // The zoom has to be set before the pointer position is worked out below, as DocToClient
    // converts cells to pixels for the view's current state.
    view.SetZoom(5.0F);
    // Copying a piece of the canvas gives an image with the same pixel format and colour table, so
    // fill(1) writes colour number 1 into all 6 x 4 cells. A block of one colour can be told from
    // the stripes under it.
    QImage solid = canvas.copy(0, 0, 6, 4);
    solid.fill(1);
    view.DoPaste(solid, QPoint(0, 0), false, false);
    // A pasted range follows the pointer, so a mouse move is fed in to carry it to cell (20, 15),
    // near the middle of the page.
    view.OnToolMouseMove(0, view.DocToClient(QPoint(20, 15)));
    QCoreApplication::processEvents();
    view.viewport()->grab().save(u"/tmp/dialog-shots/floating-paste.png"_qs);
    // Ends the floating paste, or it would still hang over the page in the second picture.
    view.EditCancel(false);

    QMimeData data;
    // The event below only points to this data and does not own it, so the data has to stay alive
    // while the event is handled. The picture measures 8 x 5 cells.
    data.setImageData(canvas.copy(0, 0, 8, 5));
    QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, {});
    // The event is sent straight to the viewport, so no real drag is needed. The position (30, 40)
    // is in viewport pixels, not cells.
    QCoreApplication::sendEvent(view.viewport(), &enter);
    QCoreApplication::processEvents();
    view.viewport()->grab().save(u"/tmp/dialog-shots/drop-focus.png"_qs);
}

// Not a check either: a magic-wand selection's edge marks at zoom 2
// (squares), 5 (circles) and 12 (rounded squares), as PNG files under
// /tmp/dialog-shots/.
TEST_F(DialogShots, DISABLED_TheMagicWandMarksAtEachZoom) {
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    drawtest::TestDocument document;
    QImage& canvas = AddStripedCanvas(document);
    // The wand reads the canvas when it is built, so the stripes have to be painted first. Its
    // start cell (4, 4) holds 4 / 3 + 4 / 2 = 1 + 2 = 3, so the selection begins on colour 3.
    document.Add(std::make_unique<sketchkit::CDrawMagicWand>(platform::Rect{0, 0, 40, 30},
                                                             QPoint(4, 4), canvas),
                 0, -1);
    sketchkit::CNetworkView view;
    ShowFirstPage(view, document);
    for (const float zoom : {2.0F, 5.0F, 12.0F}) {
        view.SetZoom(zoom);
        QCoreApplication::processEvents();
        // The folder made at the top is shared with the other shots, so the prefix magic-wand
        // keeps these files apart from the range-zoom ones.
        view.viewport()->grab().save(
            u"/tmp/dialog-shots/magic-wand-zoom%1.png"_qs.arg(static_cast<int>(zoom)));
    }
}

// Not a check either: the pickers with their pop-ups open, the hatch well
// and "Effect", in both languages, as PNG files under /tmp/dialog-shots/.
TEST_F(DialogShots, DISABLED_EveryPickerInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    // grab renders the widget and its children but not other windows lying over it. A pop-up is a
    // window of its own, so it has to be passed here separately.
    const auto save = [](QWidget& widget, const QString& language, const QString& name) {
        widget.grab().save(u"/tmp/dialog-shots/%1-%2.png"_qs.arg(language, name));
    };
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        QWidget page;
        // The pickers and the well are children of the page, which deletes them when it goes out
        // of scope at the end of each turn. The plain pointers must not be deleted by hand.
        auto* colour = new sketchkit::CColourPicker(1, &page);
        // A gradient from opaque red to opaque blue; fields not named here keep their defaults.
        colour->m_fill = {
            .fillKind = sketchkit::kLinearGradientFill, .fore = 0xFFFF0000, .back = 0xFF0000FF};
        auto* line = new sketchkit::CLinePicker(2, &page);
        // The number of styles is given before one is chosen, so that style 3 falls within the
        // five on offer.
        line->SetStyleCount(5);
        line->SetLineStyle(3);
        auto* arrow = new sketchkit::CArrowPicker(3, &page);
        arrow->SetArrowStyle(1);
        auto* well = new sketchkit::CHatchWellWnd(&page);
        well->m_crFore = qRgb(0, 0, 0);
        well->m_crBack = qRgb(255, 255, 255);
        // Called once both colours are set and before the page is shown.
        well->LayoutGrid();
        auto* pickers = new QHBoxLayout;
        // The casts give the braced list one common element type; with three different pointer
        // types the loop would not compile.
        for (QWidget* picker : {static_cast<QWidget*>(colour), static_cast<QWidget*>(line),
                                static_cast<QWidget*>(arrow)}) {
            picker->setMinimumWidth(90);
            pickers->addWidget(picker);
        }
        auto* layout = new QVBoxLayout(&page);
        // The row of pickers was created without a parent and passes to the outer layout here, so
        // it needs no delete either.
        layout->addLayout(pickers);
        layout->addWidget(well);
        page.show();
        QCoreApplication::processEvents();
        save(page, language, u"pickers"_qs);
        // The first pair spells out its types, and the other two entries convert to them. All
        // three pickers are handled as plain buttons, since a click is all it takes to open them.
        for (const auto& [name, picker] :
             {std::pair{u"colour-popup"_qs, static_cast<QAbstractButton*>(colour)},
              {u"line-popup"_qs, line},
              {u"arrow-popup"_qs, arrow}}) {
            picker->click();
            // Read right after the click, which works because click() returns with the pop-up open
            // and does not wait for it to close.
            QWidget* popup = QApplication::activePopupWidget();
            // Stops the test with the picker's name if no pop-up opened, before the pointer is
            // dereferenced below.
            ASSERT_NE(popup, nullptr) << name.toStdString();
            QCoreApplication::processEvents();
            save(*popup, language, name);
            // Closed, with its events run, before the next picker is clicked, so that
            // activePopupWidget finds the next pop-up and not this one.
            popup->close();
            QCoreApplication::processEvents();
        }
        sketchkit::CEffectDlg effect;
        effect.show();
        QCoreApplication::processEvents();
        save(effect, language, u"effect"_qs);
        CLanguageHelper::StopLanguageManager();
    }
}

// Not a check either: the three tabs of "Effect" on a gradient, and the
// "Properties" sheets of a polyline and of a text, in both languages, as PNG
// files under /tmp/dialog-shots/.
TEST_F(DialogShots, DISABLED_EveryFillAndPropertyPageInBothLanguages) {
    platform::substituteChineseFonts();
    QDir().mkpath(u"/tmp/dialog-shots"_qs);
    const auto save = [](QWidget& widget, const QString& language, const QString& name) {
        widget.grab().save(u"/tmp/dialog-shots/%1-%2.png"_qs.arg(language, name));
    };
    for (const QString& language : {u"English"_qs, u"Chinese"_qs}) {
        CLanguageHelper::StartLanguageManager(1);
        ASSERT_TRUE(CLanguageHelper::SetCurLanguage(language));
        {
            // Each group of pictures has its own block, so its dialog or sheet is destroyed before
            // the next one is built and before the language manager stops.
            sketchkit::CEffectDlg effect;
            // The fill and the colour mode are both given before show, so the tabs come up with
            // the red to blue gradient.
            effect.TakeFill({.fillKind = sketchkit::kLinearGradientFill,
                             .fore = 0xFFFF0000,
                             .back = 0xFF0000FF,
                             .hatchStyle = 4});
            effect.m_colourMode = sketchkit::CEffectDlg::kTwoColours;
            effect.show();
            // The tabs are counted at run time, so an added tab gets its picture without a change
            // here. Numbers start at 0, as in effect-tab0.
            for (int tab = 0; tab < effect.tabs().count(); ++tab) {
                effect.tabs().setCurrentIndex(tab);
                // A tab is laid out and painted only after it becomes the current one, so the
                // events are run for each tab and not just once.
                QCoreApplication::processEvents();
                save(effect, language, u"effect-tab%1"_qs.arg(tab));
            }
        }
        {
            // The polyline gets no points and is never drawn. It only carries the look that the
            // page reads.
            sketchkit::CDrawPoly poly(platform::Rect{0, 0, 10, 10});
            poly.SetLook({.fillColor = 0xFFFF0000, .lineColor = 0xFF000000, .flags = 3});
            prefsmith::CPropertySetting sheet(u"Properties"_qs);
            auto line = std::make_unique<sketchkit::CLineProperty>();
            // Read while this pointer still owns the page. After the move into AddPage below, line
            // is null and the sheet holds the page.
            line->ReadFromObject(poly);
            sheet.AddPage(std::move(line));
            sheet.show();
            QCoreApplication::processEvents();
            save(sheet, language, u"line-border"_qs);
        }
        {
            prefsmith::CPropertySetting sheet(u"Properties"_qs);
            auto text = std::make_unique<sketchkit::CTextProperty>();
            // Filled in before the page is handed over, for the same reason: text is empty once it
            // has been moved.
            text->SetText(u"Knit 1, purl 1"_qs);
            sheet.AddPage(std::move(text));
            auto format = std::make_unique<sketchkit::CTextFormatPage>();
            // A temporary with only a few fields named; the rest keep their defaults. The page
            // reads it during the call, so no real text object is needed.
            format->ReadFromObject({.look = {.fillColor = 0xFFFFFF00, .flags = 3}});
            sheet.AddPage(std::move(format));
            sheet.show();
            QCoreApplication::processEvents();
            save(sheet, language, u"text"_qs);
            // Pages count from 0 in the order they were added, so 1 is the format page. The
            // picture before this call shows the text page, so the order of the two AddPage calls
            // matters.
            sheet.SetActivePage(1);
            QCoreApplication::processEvents();
            save(sheet, language, u"format"_qs);
        }
        CLanguageHelper::StopLanguageManager();
    }
}

}  // namespace
