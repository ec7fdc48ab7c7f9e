// File > Print, Print Preview and Print Setup of the active pattern view,
// printed into PDF files that poppler renders back.
#include "app/frame/Commands.h"
#include "app/tests/EditorWindowTest.h"
#include "tests/support/ModalWindow.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace tarvex {
namespace {

// What pdfinfo says of a PDF file.
QString PdfInfo(const QString& pdf) {
    QProcess info;
    info.start(u"pdfinfo"_qs, {pdf});
    EXPECT_TRUE(info.waitForFinished()) << "pdfinfo runs";
    return QString::fromUtf8(info.readAllStandardOutput());
}

// Gives -1 when no page line is found, so a PDF that was never written fails the comparison with
// the real count.
int PageCount(const QString& pdf) {
    const QRegularExpressionMatch pages =
        QRegularExpression(u"Pages:\\s+(\\d+)"_qs).match(PdfInfo(pdf));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The first page rendered at 72 dots an inch.
QImage FirstPage(const QString& pdf) {
    const QString stem = pdf + u"-page"_qs;
    QProcess render;
    // With -singlefile the image is named after the stem alone, without a page number, and the
    // load below counts on that name.
    render.start(u"pdftoppm"_qs, {u"-png"_qs, u"-r"_qs, u"72"_qs, u"-f"_qs, u"1"_qs, u"-l"_qs,
                                  u"1"_qs, u"-singlefile"_qs, pdf, stem});
    EXPECT_TRUE(render.waitForFinished()) << "pdftoppm runs";
    // A failed load gives a null image, and the conversion keeps it null, so a caller can test for
    // it.
    return QImage(stem + u".png"_qs).convertToFormat(QImage::Format_RGB32);
}

class PrintCommandsTest : public EditorWindowTest {
protected:
    // File > Print, the dialog accepted as it comes, into `pdf`.
    void PrintTo(const QString& pdf) {
        m_frame.printer().setOutputFormat(QPrinter::PdfFormat);
        m_frame.printer().setOutputFileName(pdf);
        // Set up before the trigger below, because the trigger does not return until the modal
        // dialog is closed.
        vektest::whenModal<QPrintDialog>([](QPrintDialog& dialog) { dialog.accept(); });
        // The enabled states are refreshed as the File menu opens; without this, Print could still
        // be disabled from before the pattern existed.
        OpenFileMenu();
        ASSERT_TRUE(m_frame.action(command::Print)->isEnabled());
        m_frame.action(command::Print)->trigger();
    }
    void OpenFileMenu() { emit m_frame.menuBar()->actions().front()->menu()->aboutToShow(); }
};

TEST_F(PrintCommandsTest, TheActiveViewPrintsOnOnePageWithItsDrawnCells) {
    OpenFileMenu();
    EXPECT_FALSE(m_frame.action(command::Print)->isEnabled()) << "no pattern view";
    EXPECT_FALSE(m_frame.action(command::PrintPreview)->isEnabled());
    EXPECT_TRUE(m_frame.action(command::PrintSetup)->isEnabled());

    CTarvexDoc& document = NewPencilPattern(kDrawnCode);
    DrawAcross({{2, 3}, {3, 3}, {4, 3}});
    const QString pdf = QDir(vektest::scratchFolder()).filePath(u"pattern.pdf"_qs);
    PrintTo(pdf);
    ASSERT_EQ(PageCount(pdf), 1);

    const QImage page = FirstPage(pdf);
    ASSERT_FALSE(page.isNull());
    QRgb drawnColour = 0;
    document.GetItemColor(kDrawnCode, drawnColour);
    const QColor drawn(drawnColour);
    const QColor middle = page.pixelColor(page.width() / 2, page.height() / 2);
    // The differences of the three channels are added up, and a total of 12 is allowed for small
    // colour changes on the way through the PDF and its rendering.
    EXPECT_LE(std::abs(middle.red() - drawn.red()) + std::abs(middle.green() - drawn.green()) +
                  std::abs(middle.blue() - drawn.blue()),
              12)
        << "the cells in use fill the page's middle";
    // At 72 dots an inch this point lies about 1/36 inch from the corner.
    EXPECT_EQ(page.pixelColor(2, 2), QColor(Qt::white)) << "the margin stays blank";
}

TEST_F(PrintCommandsTest, PrintSetupChoosesThePageOfTheNextPrint) {
    NewPencilPattern(kDrawnCode);
    DrawAcross({{2, 3}, {3, 3}});
    // The button is found by its object name inside Qt's page setup dialog. The ASSERT leaves only
    // this lambda, not the test.
    vektest::whenModal<QPageSetupDialog>([](QPageSetupDialog& dialog) {
        auto* landscape = dialog.findChild<QAbstractButton*>(u"landscape"_qs);
        ASSERT_NE(landscape, nullptr);
        landscape->click();
        dialog.accept();
    });
    m_frame.action(command::PrintSetup)->trigger();

    const QString pdf = QDir(vektest::scratchFolder()).filePath(u"landscape.pdf"_qs);
    // PrintTo() sets the output format and file name on the printer again, so the orientation
    // chosen above must survive that for the page to come out wider than high.
    PrintTo(pdf);
    const QImage page = FirstPage(pdf);
    EXPECT_GT(page.width(), page.height());
}

}  // namespace
}  // namespace tarvex
