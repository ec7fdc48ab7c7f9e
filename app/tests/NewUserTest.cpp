// The editor as a new user meets it: an untouched settings store, the machine
// chosen in "Select Machine", the size in the size dialog, a pattern drawn
// and compiled by the real compile program.
#include "app/document/ApplicationProfile.h"
#include "app/document/SelMachineDlg.h"
#include "app/document/TarvexDoc.h"
#include "app/frame/Commands.h"
#include "app/frame/MainFrame.h"
#include "app/frame/PatternDocuments.h"
#include "app/tests/FlatMachinePattern.h"
#include "app/views/MirrorView.h"
#include "cntformat/CntFile.h"
#include "flatmachine/DocumentPath.h"
#include "machinebase/funclines/FuncLineCommand.h"
#include "settings/calculators/StandardCalculator.h"
#include "settings/calculators/StandardCalculatorDlg.h"
#include "settings/groups/VelmarSettings.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <span>

namespace tarvex {
namespace {

// Nothing is stored for the machine or the size, so each test goes through both dialogs in
// NewPattern. The helpers share one rule: whatever answers a dialog, popup or file question is set
// up before the action that brings it up, because the test gets control back only after the action
// has returned.
class NewUserTest : public StartedStore {
protected:
    void SetUp() override {
        m_documents.attach(m_frame);
        m_frame.resize(1200, 900);
        m_frame.show();
        vektest::presenter().clear();
    }

    // File > New, with `machine` picked in "Select Machine" and the size
    // that "Set Canvas Size" starts with.
    CTarvexDoc* NewPattern(const QString& machine) {
        // A modal dialog runs inside trigger() below, so its answer has to be in place first. In
        // the same way the size dialog's answer is set up before this dialog is accepted.
        vektest::whenModal<CSelMachineDlg>([machine](CSelMachineDlg& dialog) {
            auto* machines = dialog.findChild<QComboBox*>(u"machine"_qs);
            ASSERT_NE(machines, nullptr);
            // Matches the start of the text, so "MV-52 3S" also finds an entry with more words
            // after it. findText gives -1 when nothing matches.
            const int index = machines->findText(machine, Qt::MatchStartsWith);
            ASSERT_GE(index, 0) << machine.toStdString();
            machines->setCurrentIndex(index);
            vektest::whenAppears<QDialog>(
                [] {
                    auto* size = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                    // The size dialog is recognised by its class name through Qt's meta-object,
                    // which needs no header of the plug-in. Another modal widget, such as the
                    // machine dialog itself, gives null.
                    return size != nullptr && size->inherits("velmar::CShapeDlg") ? size : nullptr;
                },
                [](QDialog& size) { size.accept(); });
            dialog.accept();
        });
        m_frame.action(command::New)->trigger();
        // If no pattern was made this is the document that was active before, or null when there
        // was none. A test that calls NewPattern repeatedly must therefore close the earlier
        // pattern first.
        return m_documents.activeDocument();
    }

    // The ASSERT returns from this helper alone; the calling test goes on and has to notice by its
    // own checks that nothing was compiled.
    void CompileAction() {
        QAction* compile = MachineAction(m_frame, kCompileAction);
        ASSERT_NE(compile, nullptr);
        compile->trigger();
    }

    // A press, moves over `cells` and a release of `button` in `view`.
    static void Drag(CPicView& view, const std::vector<QPoint>& cells, Qt::MouseButton button) {
        // Sends the event straight to the viewport and returns once it is handled. The point lies
        // 2 pixels right of and below the one DocToClient gives, to keep off the cell's edge.
        // `held` is the state of the buttons after the event, hence NoButton for the release.
        const auto send = [&](QEvent::Type type, QPoint cell, Qt::MouseButtons held) {
            const QPointF client = view.DocToClient(cell) + QPoint(2, 2);
            QMouseEvent event(type, client, view.viewport()->mapToGlobal(client), button, held,
                              Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        };
        // `cells` must not be empty, since front() and back() are taken from it. The moves begin
        // with the pressed cell again, so a single cell still gets a press, a move and a release
        // in one place.
        send(QEvent::MouseButtonPress, cells.front(), button);
        for (const QPoint cell : cells) {
            send(QEvent::MouseMove, cell, button);
        }
        send(QEvent::MouseButtonRelease, cells.back(), Qt::NoButton);
    }

    // Right-clicks `cell` of the function-line view and picks the menu entry
    // containing `entry`; an entry of a range of values is then answered on
    // the calculator with `typed`.
    static void ChooseValue(CFuncView& view, QPoint cell, const QString& entry,
                            std::optional<int> typed = std::nullopt) {
        // Set up before the right-click at the end, because the menu is answered while that click
        // is still being handled.
        vektest::whenPopupAppears<QMenu>([entry, typed](QMenu& menu) {
            for (QAction* item : menu.actions()) {
                if (item->text().contains(entry)) {
                    // Return on the entry brings the calculator up, so its answer must be waiting
                    // before the key is sent.
                    if (typed) {
                        TypeOnCalculator(*typed);
                    }
                    // Making the entry active and pressing Return picks it as a user would from
                    // the keyboard. Only the first entry that contains the text is used, and the
                    // loop ends there because the menu is finished with.
                    menu.setActiveAction(item);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(&menu, &enter);
                    return;
                }
            }
            // Without an entry to pick, the menu is closed so that the click can return and the
            // test can go on to report the failure.
            ADD_FAILURE() << "no entry " << entry.toStdString();
            menu.close();
        });
        Drag(view, {cell}, Qt::RightButton);
    }

    // Clicks one key for each decimal digit and then Ok: 3 is one digit key, 12 would be 1 and
    // then 2. `value` must not be negative, as a minus sign has no digit value to look up.
    static void TypeOnCalculator(int value) {
        vektest::whenModalAppears<prefsmith::CStandardCalculatorDlg>(
            [value](prefsmith::CStandardCalculatorDlg& calculator) {
                for (const QChar digit : QString::number(value)) {
                    calculator.keypad()
                        .keyButton(prefsmith::KeyKind::Digit, digit.digitValue())
                        ->click();
                }
                calculator.keypad().keyButton(prefsmith::KeyKind::Ok)->click();
            });
    }

    // The column of function line `typeId`, item `index`, shown in the view.
    static int ShownColumn(CTarvexDoc& document, const stitchbed::CanvasInfoTag& lines, int typeId,
                           int index) {
        // Looks among the items in use for the pair of type and index. When it is missing the test
        // fails and -1 comes back, which the callers stop at with ASSERT_GE. A found line is
        // brought into view before its column is returned, so a click on that column can reach it.
        const auto items = lines.funcItemsInUse();
        const auto item = std::find_if(items.begin(), items.end(), [&](const auto& candidate) {
            return candidate.byTypeId == typeId && candidate.byTypeIndex == index;
        });
        if (item == items.end()) {
            ADD_FAILURE() << "no function line " << typeId << "." << index;
            return -1;
        }
        document.ShowFuncLine(item->strTypeName);
        return item->rcColumn.left;
    }

    // The press goes directly to the widget, so it arrives whether or not the widget has the
    // focus. No release follows.
    static void PressKey(QWidget& view, QKeyCombination key) {
        QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(&view, &press);
    }

    static constexpr std::uint32_t kCompileAction = 42809;
    static constexpr std::uint32_t kPen = 40102;

    // Declared in the order they depend on one another: the frame refers to the documents and the
    // documents to the profile, so they are destroyed in reverse.
    ApplicationProfile m_profile{registry()};
    PatternDocuments m_documents{m_profile, vektest::programFolder()};
    MainFrame m_frame{m_documents};
    // One path serves both for the file name given to the presenter and for finding the compile's
    // output, which CompileFile derives from it.
    const QString m_document = QDir(vektest::scratchFolder()).filePath(u"jersey.VEK"_qs);
};

TEST_F(NewUserTest, AThreeSystemPatternCompilesOnAFreshProfile) {
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    // A fatal failure inside DrawJersey would return from that helper only; the wrapper makes it
    // end the test as well.
    ASSERT_NO_FATAL_FAILURE(DrawJersey(*document, 1, 2));
    vektest::presenter().scriptFile(m_document);

    // The file name above and the options here are both answers to questions of the compile, so
    // they are queued before it starts.
    AcceptCompileOptions();
    CompileAction();

    QFile cnt(velmar::CompileFile(m_document, u".CNT"));
    ASSERT_TRUE(cnt.open(QIODevice::ReadOnly)) << vektest::boxTextList().join(u'\n').toStdString();
    const QByteArray bytes = cnt.readAll();
    // The checksum is taken over the whole file as bytes, so a file cut short by the compile
    // program would not pass for a finished one. The cast is needed because QByteArray holds char.
    EXPECT_TRUE(
        cntfile::HasValidCntChecksum({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())}));
    EXPECT_FALSE(document->IsModified()) << "saved again after the compile";
}

// The compile program for one- and two-system machines is not part of the
// suite: the compile says so at once, whether the pattern is to be expanded
// first or not.
TEST_F(NewUserTest, AGlovesPatternsCompileSaysItsProgramIsMissing) {
    for (const int saveExpand : {1, 0}) {
        SCOPED_TRACE(saveExpand);
        // Stored before the pattern is made, so each round runs from File > New to the message
        // under one value of the setting.
        SetVelmarParameters(VelmarSaveExpand, saveExpand);
        CTarvexDoc* document = NewPattern(u"MV-20 2S Gloves"_qs);
        ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
        vektest::presenter().clear();
        vektest::presenter().scriptFile(m_document);
        // Expects the action to finish without a modal window. The message itself goes to the
        // presenter, where exactly one box must be found.
        EXPECT_FALSE(vektest::opensModalWindow([this] { CompileAction(); }))
            << "nothing to answer before the message";
        const QStringList boxes = vektest::boxTextList();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
        EXPECT_TRUE(
            boxes[0].startsWith(u"The compile program for one- and two-system machines ("_qs))
            << boxes[0].toStdString();
        EXPECT_FALSE(QFileInfo::exists(velmar::CompileFile(m_document, u".CNT")));
        // Ends the round with no document left, so that the next NewPattern cannot hand back this
        // one; the deferred deletions are delivered at once for the same reason.
        m_documents.closeDocument();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A fresh pattern's first compiles: each message of the compile keeps its
// text and is followed by the item and row to set.
TEST_F(NewUserTest, TheFirstCompilesOfAFreshPatternSayWhatToSet) {
    // The pattern is compiled blank at first, and the end mark is the only thing reported. One
    // message for each compile is what lets a new user fix one thing after another.
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    vektest::presenter().scriptFile(m_document);
    AcceptCompileOptions();
    CompileAction();
    EXPECT_EQ(vektest::boxTextList(),
              QStringList{u"doesn't set end point.\n"
                          u"Mark the pattern's top row in the function line End Mark."_qs});

    // The last argument, 0, leaves the drawn rows without a yarn carrier. The compile now gets
    // past the end mark and stops at row 1 instead.
    ASSERT_NO_FATAL_FAILURE(DrawJersey(*document, 1, 2, 0));
    // Drops the first compile's message, so that the single box expected below belongs to the
    // second.
    vektest::presenter().clear();
    AcceptCompileOptions();
    CompileAction();
    const QStringList boxes = vektest::boxTextList();
    ASSERT_EQ(boxes.size(), 1) << boxes.join(u'\n').toStdString();
    EXPECT_TRUE(boxes[0].startsWith(
        u"1 row yarn error!\n"
        u"row 1: no carrier in the function line Yarn Carriers (Carrier A to C)\n"_qs))
        << boxes[0].toStdString();
}

// A choice of the value menu that writes two function lines, a weave mode
// and its value, is taken back by one undo.
TEST_F(NewUserTest, AValueThatSetsTwoFunctionLinesIsOneUndoStep) {
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    CFuncView& funcLine = *document->GetFuncView();
    const stitchbed::CanvasInfoTag& info = *document->GetCanvasInfo(funcLine.GetPageIndex());
    // A reference to the document's own bitmap and not a copy: the reads further down see the edit
    // and the undo without fetching the image again.
    const QImage& lines = *info.pBitmap;
    const int column = ShownColumn(*document, info, 14, 1);
    ASSERT_GE(column, 0);
    // Image rows count from the top, so the pattern's first row is the last one of the image.
    const int bottom = lines.height() - 1;
    ASSERT_TRUE(funcLine.SelectItemAt({column, bottom}));
    // The menu is built for the item just selected, so SelectItemAt has to come first. Its actions
    // carry command ids counted from kFuncLineMenuBase.
    QMenu* menu = document->GetStitchbed()->GetFuncLineMenu(
        funcLine.GetViewType(),
        info.funcItemsInUse()[static_cast<std::size_t>(funcLine.GetSelectedItem())].strTypeName,
        stitchbed::kFuncLineMenuBase);
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> entries = menu->actions();
    // An entry with a submenu is a mode that has values; picking one of them has to write the mode
    // and the value together.
    const auto withValues = std::find_if(entries.begin(), entries.end(), [](const QAction* item) {
        return item->menu() != nullptr;
    });
    ASSERT_NE(withValues, entries.end()) << "a mode with values of its own";
    const QAction* value = (*withValues)->menu()->actions().front();
    // Runs the command by its id without showing the menu, so no popup has to be answered.
    funcLine.OnFuncLineCommand(value->data().toUInt());
    // Both columns must hold something before the undo; otherwise finding them at 0 afterwards
    // would prove nothing.
    ASSERT_NE(lines.pixelIndex(column, bottom), 0);
    ASSERT_NE(lines.pixelIndex(column + 1, bottom), 0);

    ASSERT_TRUE(funcLine.CanUndo());
    funcLine.EditUndo(1);
    EXPECT_EQ(lines.pixelIndex(column, bottom), 0);
    EXPECT_EQ(lines.pixelIndex(column + 1, bottom), 0);
}

// The road of a new user: the pen draws two rows of jersey, the carrier is
// chosen for each in the function line's menu, and the pattern compiles,
// saves and reopens with the carriers.
TEST_F(NewUserTest, ACarrierChosenInTheFunctionLineMenuCompiles) {
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    CPicView& knit = *document->GetActivePicView();
    // Enlarged and scrolled to the origin, so that the cells dragged over are in the view and wide
    // enough for the 2-pixel offset Drag adds.
    knit.OnZoom(8);
    knit.MoveToOrigin();
    const int bottom = document->GetSize(knit.GetPageIndex()).height() - 1;
    m_frame.SelectToolById(kPen);
    m_frame.SelectColor(1);
    // Two strokes of twelve cells, x from 0 to 11, first on the pattern's first row and then on
    // the one above it.
    for (const int row : {bottom, bottom - 1}) {
        std::vector<QPoint> cells;
        for (int x = 0; x < 12; ++x) {
            cells.emplace_back(x, row);
        }
        Drag(knit, cells, Qt::LeftButton);
    }
    // Checks the far end of the first stroke: if cell 11 has the colour, the drag got all the way
    // across.
    ASSERT_EQ(document->GetCanvas(knit.GetPageIndex())->pixelIndex(11, bottom), 1);

    CFuncView& funcLine = *document->GetFuncView();
    const stitchbed::CanvasInfoTag& lines = *document->GetCanvasInfo(funcLine.GetPageIndex());
    const int column = ShownColumn(*document, lines, 15, 1);
    ASSERT_GE(column, 0);
    // Works upwards as well, so the row left selected is `bottom - 1`, which is checked next.
    for (const int row : {bottom, bottom - 1}) {
        ChooseValue(funcLine, {column, row}, u"Yarn carrier colour"_qs, 3);
        ASSERT_EQ(lines.pBitmap->pixelIndex(column, row), 3) << row;
    }
    EXPECT_EQ(funcLine.GetSelectedRow(), bottom - 1);
    // Each choice is an undo step of its own: undoing one clears the upper row and leaves 3 in the
    // lower. The redo is needed for what follows, since the upper row would otherwise be compiled
    // without a carrier.
    ASSERT_TRUE(funcLine.CanUndo());
    funcLine.EditUndo(1);
    EXPECT_EQ(lines.pBitmap->pixelIndex(column, bottom - 1), 0) << "each value one step";
    EXPECT_EQ(lines.pBitmap->pixelIndex(column, bottom), 3);
    funcLine.EditRedo(1);
    // A pattern ends where the designer marks it.
    const int endMark = ShownColumn(*document, lines, 20, 1);
    ASSERT_GE(endMark, 0);
    // "On" is a plain value, so nothing is typed and no calculator is expected; the cell then
    // holds 1.
    ChooseValue(funcLine, {endMark, bottom - 1}, u"On"_qs);
    ASSERT_EQ(lines.pBitmap->pixelIndex(endMark, bottom - 1), 1);
    vektest::presenter().scriptFile(m_document);

    AcceptCompileOptions();
    CompileAction();

    // Only a yarn error counts as a failure here; other messages of the compile are let through,
    // and the output file shows that it finished.
    EXPECT_FALSE(vektest::boxTextList().join(u'\n').contains(u"yarn error"_qs))
        << vektest::boxTextList().join(u'\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(velmar::CompileFile(m_document, u".CNT")));
    // From here on `document`, `knit`, `funcLine` and `lines` must not be used, as the document
    // they refer to is closed. Only the plain numbers `column` and `bottom` are carried over to
    // the reopened one.
    m_documents.closeDocument();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_documents.openDocumentFile(m_document);
    CTarvexDoc* reopened = m_documents.activeDocument();
    ASSERT_NE(reopened, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    const stitchbed::CanvasInfoTag* read =
        reopened->GetCanvasInfo(stitchbed::kViewTypeFuncLine.toString());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->pBitmap->pixelIndex(column, bottom), 3);
    EXPECT_EQ(read->pBitmap->pixelIndex(column, bottom - 1), 3);
}

// A value chosen in the menu is the palette's colour: the designer draws more
// of it down the column, and Ctrl+Z and Ctrl+Y in the column take the stroke
// back and forth.
TEST_F(NewUserTest, MoreOfAChosenValueIsDrawnDownTheFunctionLineColumn) {
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << vektest::boxTextList().join(u'\n').toStdString();
    CFuncView& funcLine = *document->GetFuncView();
    funcLine.OnZoom(8);
    funcLine.MoveToOrigin();
    const stitchbed::CanvasInfoTag& info = *document->GetCanvasInfo(funcLine.GetPageIndex());
    const QImage& lines = *info.pBitmap;
    const int column = ShownColumn(*document, info, 15, 1);
    ASSERT_GE(column, 0);
    const int bottom = lines.height() - 1;
    // This choice does two jobs: it writes 3 into the first row and makes 3 the colour to draw
    // with. No colour is selected before the stroke below.
    ChooseValue(funcLine, {column, bottom}, u"Yarn carrier colour"_qs, 3);
    ASSERT_EQ(lines.pixelIndex(column, bottom), 3);

    m_frame.SelectToolById(kPen);
    std::vector<QPoint> down;
    // Four cells, from `bottom - 1` to `bottom - 4`. The first row is left out, so the value set
    // by the menu and those set by the stroke can be told apart after the undo.
    for (int row = bottom - 1; row >= bottom - 4; --row) {
        down.emplace_back(column, row);
    }
    Drag(funcLine, down, Qt::LeftButton);
    for (const QPoint cell : down) {
        EXPECT_EQ(lines.pixelIndex(cell), 3) << cell.y();
    }
    // Row `bottom - 2` lies inside the stroke, so a pen that spilled sideways or drew on the
    // pattern's page would show there.
    EXPECT_EQ(lines.pixelIndex(column + 1, bottom - 2), 0) << "the stroke keeps to its column";
    EXPECT_EQ(document->GetCanvas(0)->pixelIndex(column, bottom - 2), 0)
        << "the pattern tab is untouched";

    // Two steps are on the undo list, the menu's value and then the stroke. One Ctrl+Z takes back
    // the later one, so the first row keeps its 3.
    PressKey(funcLine, QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    EXPECT_EQ(lines.pixelIndex(column, bottom - 2), 0);
    EXPECT_EQ(lines.pixelIndex(column, bottom), 3) << "only the stroke is undone";
    PressKey(funcLine, QKeyCombination(Qt::ControlModifier, Qt::Key_Y));
    EXPECT_EQ(lines.pixelIndex(column, bottom - 2), 3);
}

}  // namespace
}  // namespace tarvex
