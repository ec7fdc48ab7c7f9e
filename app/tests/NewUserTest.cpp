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
#include "cntformat/CntFile.h"
#include "machinebase/shaping/ShapingDialog.h"
#include "settings/tests/StartedStore.h"
#include "tests/support/ModalWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <span>

namespace tarvex {
namespace {

class NewUserTest : public StartedStore {
protected:
    void SetUp() override {
        m_documents.attach(m_frame);
        m_frame.resize(1200, 900);
        m_frame.show();
        vektest::presenter().clear();
    }

    // File > New, with `machine` picked in "Select Machine" and the size
    // dialog's own size.
    CTarvexDoc* NewPattern(const QString& machine) {
        vektest::whenModal<CSelMachineDlg>([machine](CSelMachineDlg& dialog) {
            auto* machines = dialog.findChild<QComboBox*>(u"machine"_qs);
            ASSERT_NE(machines, nullptr);
            const int index = machines->findText(machine, Qt::MatchStartsWith);
            ASSERT_GE(index, 0) << machine.toStdString();
            machines->setCurrentIndex(index);
            vektest::whenModalAppears<stitchbed::CShapingDialog>(
                [](stitchbed::CShapingDialog& size) { size.accept(); });
            dialog.accept();
        });
        m_frame.action(command::New)->trigger();
        return m_documents.activeDocument();
    }

    void CompileAction() {
        QAction* compile = MachineAction(m_frame, kCompileAction);
        ASSERT_NE(compile, nullptr);
        compile->trigger();
    }

    static constexpr std::uint32_t kCompileAction = 42809;

    ApplicationProfile m_profile{registry()};
    PatternDocuments m_documents{m_profile, vektest::programFolder()};
    MainFrame m_frame{m_documents};
    const QString m_document = QDir(vektest::scratchFolder()).filePath(u"jersey.VEK"_qs);
};

TEST_F(NewUserTest, AThreeSystemPatternCompilesOnAFreshProfile) {
    CTarvexDoc* document = NewPattern(u"MV-52 3S"_qs);
    ASSERT_NE(document, nullptr) << BoxTexts().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(DrawJersey(*document, 1, 2));
    vektest::presenter().scriptFile(m_document);

    AcceptCompileOptions();
    CompileAction();

    QFile cnt(m_document.chopped(4) + u".CNT"_qs);
    ASSERT_TRUE(cnt.open(QIODevice::ReadOnly)) << BoxTexts().join(u'\n').toStdString();
    const QByteArray bytes = cnt.readAll();
    EXPECT_TRUE(
        cntfile::HasValidCntChecksum({reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())}));
    EXPECT_FALSE(document->IsModified()) << "saved again after the compile";
}

}  // namespace
}  // namespace tarvex
