// Flat Machine > "Yarn Configure" in the editor, worked as a user works it: a
// carrier picked in a cell of "Yarns Settings" reaches the document and the
// carrier file saved beside it.
#include "app/tests/EditorWindowTest.h"
#include "app/tests/FlatMachinePattern.h"
#include "flatmachine/DocumentPath.h"
#include "machinebase/MainWindowMessages.h"
#include "platform/messages/WindowMessage.h"
#include "settings/calculators/EasyCalculatorDlg.h"
#include "tests/support/ModalWindow.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tarvex {
namespace {

void Click(QWidget& widget, QPoint at) {
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

template <typename Widget>
Widget* ChildWithText(QWidget& parent, const QString& text) {
    for (Widget* child : parent.findChildren<Widget*>()) {
        if (child->text() == text) {
            return child;
        }
    }
    return nullptr;
}

using YarnConfigureTest = EditorWindowTest;

TEST_F(YarnConfigureTest, APickedCarrierReachesTheSavedCarrierFile) {
    CTarvexDoc& document = NewPattern();
    document.SetModifiedFlag(false);
    vektest::whenModal<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), u"Yarns Settings"_qs);
        auto* table = dialog.findChild<QAbstractScrollArea*>();
        ASSERT_NE(table, nullptr);
        // The table's bars settle once the dialog is laid out.
        QCoreApplication::processEvents();
        vektest::whenModal<prefsmith::CEasyCalculatorDlg>(
            [](prefsmith::CEasyCalculatorDlg& keypad) {
                QPushButton* three = ChildWithText<QPushButton>(keypad, u"3"_qs);
                ASSERT_NE(three, nullptr);
                three->click();
            });
        // The bottom row, page row 1, in view; the left half of its first
        // system's cell picks the first carrier.
        Click(*table->viewport(), {80, table->viewport()->height() - 15});
        ChildWithText<QPushButton>(dialog, u"OK"_qs)->click();
    });
    MachineAction(m_frame, 42810)->trigger();
    EXPECT_TRUE(document.IsModified());

    const QString path = QDir(vektest::scratchFolder()).filePath(u"YARNS.VEK"_qs);
    vektest::presenter().scriptFile(path);
    QString saved;
    ASSERT_EQ(platform::sendWindowMessage(&m_frame, stitchbed::WM_COMMAND, stitchbed::ID_FILE_SAVE,
                                          reinterpret_cast<std::intptr_t>(&saved), nullptr),
              1);
    QFile carriers(velmar::CompileFileBase(path) + u".YSY"_qs);
    ASSERT_TRUE(carriers.open(QIODevice::ReadOnly));
    const QByteArray bytes = carriers.readAll();
    constexpr int kPositions = 16;
    ASSERT_GT(bytes.size(), kPositions + 1);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[kPositions]), 0x30);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[kPositions + 1]), 0);
}

}  // namespace
}  // namespace tarvex
