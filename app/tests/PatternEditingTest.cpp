// A pattern made, drawn, saved, closed and opened again through the editor's
// own windows and commands.
#include "app/tests/EditorWindowTest.h"

#include <QFileInfo>

namespace tarvex {
namespace {

// A non-zero code, because a cell nobody drew on reads 0, as the check of cell (5, 3) further down
// relies on.
constexpr std::uint8_t kDrawnCode = 5;

using PatternEditingTest = EditorWindowTest;

TEST_F(PatternEditingTest, ADrawnPatternIsTheSameAfterSavingAndOpeningAgain) {
    CTarvexDoc& made = NewPencilPattern(kDrawnCode);
    // The stroke ends at x = 4, so (5, 3) is the first cell to its right and shows that nothing
    // beyond the stroke was written.
    const std::vector<QPoint> stroke{{2, 3}, {3, 3}, {4, 3}};
    DrawAcross(stroke);

    const QString path = QDir(vektest::scratchFolder()).filePath(u"DRAWN.VEK"_qs);
    // The file name has to be scripted before Save is triggered, since the new pattern has no file
    // yet and Save asks the presenter for one.
    vektest::presenter().scriptFile(path);
    m_frame.action(command::Save)->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_FALSE(made.IsModified());

    // `made` is not used beyond this point: its document leaves the list here, and what follows
    // must come from the file.
    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());

    m_documents.openDocumentFile(path);
    ASSERT_EQ(m_documents.documents().size(), 1u);
    CTarvexDoc& opened = *m_documents.documents().front();
    for (const QPoint cell : stroke) {
        EXPECT_EQ(Code(opened, cell), kDrawnCode);
    }
    EXPECT_EQ(Code(opened, {5, 3}), 0);
    EXPECT_FALSE(opened.IsModified());
}

TEST_F(PatternEditingTest, AModifiedPatternAsksBeforeItsWindowCloses) {
    m_frame.action(command::New)->trigger();
    ASSERT_EQ(m_documents.documents().size(), 1u);
    // The answer is set before CloseAll() because the question is asked inside that call. A new
    // pattern counts as modified without a stroke.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    CloseAll();
    EXPECT_EQ(m_documents.documents().size(), 1u) << "Cancel keeps it open";

    vektest::presenter().scriptAnswer(platform::BoxAnswer::No);
    CloseAll();
    EXPECT_TRUE(m_documents.documents().empty());
}

TEST_F(PatternEditingTest, AFileThatIsNoPatternLeavesNoWindow) {
    const QString path = QDir(vektest::scratchFolder()).filePath(u"NOTHING.VEK"_qs);
    vektest::writeFile(path, "not a pattern");
    m_documents.openDocumentFile(path);
    EXPECT_TRUE(m_documents.documents().empty());
    EXPECT_TRUE(m_frame.mdiArea().subWindowList().isEmpty());
    // Exactly one message is expected, and it has to name the file that could not be opened.
    ASSERT_EQ(vektest::presenter().boxes().size(), 1u);
    EXPECT_TRUE(vektest::presenter().boxes().front().text.contains(path));
}

}  // namespace
}  // namespace tarvex
