// The Plainweft import: the file's table, the document's element text, the
// classification of its outline and the craft bill built from a standard one.
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/imports/ImportedRow.h"
#include "flatmachine/craft/imports/PlainweftCraft.h"
#include "flatmachine/craft/imports/PlainweftFile.h"
#include "flatmachine/craft/imports/PlainweftRows.h"
#include "flatmachine/tests/ShapedMachine.h"
#include "settings/tests/BoxTexts.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

using velmar::ImportedRow;
using velmar::PlainweftShape;
using velmar::tagCraftCx10DataRow;
using velmar::tagCraftCxFields;
using velmar::tagPlainweftEdge;
using velmar::tagPlainweftMarker;

// Follows a piece from its file to the craft dialog: scrambled bytes become text, the text becomes
// a piece of edges and points, the outline is classified, and a standard shape is turned into
// dialog fields and part rows, while one that is not standard can become a picture. The tests take
// these steps singly and then through the dialog. Outline holds what a case varies, and Document
// writes it as element text. An edge is rows upward, needles to the right and a repeat count,
// walked from the centre of the bottom.
struct Outline {
    // True means that `edges` give only the left half, ending at or left of the centre; false
    // means a full outline that returns to its start.
    bool symmetric = true;
    // Rows of the bottom, equal to the upward edge of 10 in the lists below. They become 10 / 2 =
    // 5 ribbing revolutions, and an odd number makes the piece not standard.
    int bottom = 10;
    int body = 30;
    int bottomType = 0;
    // The order is the walk itself, so exchanging two edges gives another outline.
    std::vector<tagPlainweftEdge> edges{};
    // X counts from the centre and Y from the first row above the bottom, so Y 15 is body row 15.
    std::vector<tagPlainweftMarker> markers{};
    std::vector<tagPlainweftMarker> holes{};
};

// The element text of a document with `outline`, its names cased by `name`.
QString Document(
    const Outline& outline, QString (*name)(const QString&) = [](const QString& n) { return n; }) {
    QString text;
    // The content is inserted without escaping, which is enough for the numbers and truth words
    // written here.
    const auto element = [&](const QString& tag, const QString& content) {
        text += u"<%1>%2</%1>"_qs.arg(name(tag), content);
    };
    const auto open = [&](const QString& tag) { text += u"<%1>"_qs.arg(name(tag)); };
    const auto close = [&](const QString& tag) { text += u"</%1>"_qs.arg(name(tag)); };
    const auto number = [](int value) { return QString::number(value); };
    open(u"AutoPart"_qs);
    open(u"AutoHead"_qs);
    element(u"CreateDate"_qs, u"20240101"_qs);
    close(u"AutoHead"_qs);
    open(u"AutoBody"_qs);
    element(u"Symetry"_qs, outline.symmetric ? u"true"_qs : u"False"_qs);
    element(u"BottomLength"_qs, number(outline.bottom));
    // The blank before and the word behind must not disturb the number: " 30rows" has to read as
    // 30.
    element(u"BodyLength"_qs, u" "_qs + number(outline.body) + u"rows"_qs);
    element(u"BottomType"_qs, number(outline.bottomType));
    close(u"AutoBody"_qs);
    // Markers and holes have the same form and differ only in their element names. The tuples
    // carry pointers, so the lists are not copied.
    for (const auto& [list, item, points] :
         {std::tuple{u"AutoMarkers"_qs, u"AutoMarker"_qs, &outline.markers},
          std::tuple{u"AutoHoles"_qs, u"AutoHole"_qs, &outline.holes}}) {
        open(list);
        for (const tagPlainweftMarker& point : *points) {
            open(item);
            element(u"X"_qs, number(point.X));
            element(u"Y"_qs, number(point.Y));
            close(item);
        }
        close(list);
    }
    // Written even without edges, because a piece that lacks this element is refused.
    open(u"AutoEdges"_qs);
    for (const tagPlainweftEdge& edge : outline.edges) {
        open(u"Edge"_qs);
        element(u"AutoRow"_qs, number(edge.AutoRow));
        element(u"AutoPin"_qs, number(edge.AutoPin));
        element(u"AutoTimes"_qs, number(edge.AutoTimes));
        element(u"AutoMargin"_qs, number(edge.AutoMargin));
        close(u"Edge"_qs);
    }
    close(u"AutoEdges"_qs);
    close(u"AutoPart"_qs);
    return text;
}

// Half a piece without a neck: 10 needles out from the centre, the bottom,
// 30 rows widening by 5 needles, and back to the centre at the top.
const std::vector<tagPlainweftEdge> kHalfNoNeck{
    {0, -10, 1, 0}, {10, 0, 1, 0}, {6, -1, 5, 0}, {0, 15, 1, 0}};
// The same with a shoulder of 6 and a neck 8 rows deep.
const std::vector<tagPlainweftEdge> kHalfNeck{{0, -10, 1, 0}, {10, 0, 1, 0}, {6, -1, 5, 0},
                                              {0, 6, 1, 0},   {-2, 1, 4, 0}, {0, 5, 1, 0}};
// A whole piece without a neck, left side up, across, right side down.
const std::vector<tagPlainweftEdge> kWhole{{0, -10, 1, 0}, {10, 0, 1, 0},  {30, 0, 1, 0},
                                           {0, 20, 1, 0},  {-30, 0, 1, 0}, {-10, 0, 1, 0},
                                           {0, -10, 1, 0}};

// A whole piece with a neck 8 rows deep and 8 needles wide between two
// shoulders of 6.
const std::vector<tagPlainweftEdge> kWholeNeck{
    {0, -10, 1, 0}, {10, 0, 1, 0}, {30, 0, 1, 0},  {0, 6, 1, 0},   {-8, 0, 1, 0}, {0, 8, 1, 0},
    {8, 0, 1, 0},   {0, 6, 1, 0},  {-30, 0, 1, 0}, {-10, 0, 1, 0}, {0, -10, 1, 0}};

// Sends the outline through text and reader before classifying it. An unreadable document fails
// the EXPECT and still has to return some shape, so it must not be taken for a real NotClosed.
PlainweftShape Classify(const Outline& outline) {
    const auto piece = velmar::ReadPlainweftDocument(Document(outline));
    EXPECT_TRUE(piece);
    return piece ? velmar::ClassifyPlainweftEdges(*piece) : PlainweftShape::NotClosed;
}

TEST(PlainweftOutline, ClassifiesTheOutline) {
    std::vector<tagPlainweftEdge> twoNecks = kHalfNeck;
    // Goes 2 rows up and 2 down again just before the last edge, which adds a second descent to
    // the one of the neck.
    twoNecks.insert(twoNecks.end() - 1, {{2, 0, 1, 0}, {-2, 0, 1, 0}});
    std::vector<tagPlainweftEdge> open = kWhole;
    // The needles now add up to -10 + 20 - 9 = 1, so the walk ends one needle beside its start.
    open.back().AutoPin = -9;
    std::vector<tagPlainweftEdge> rightOfCentre = kHalfNoNeck;
    // The half stands at -15 after its widening; 16 needles lead to 1, past the centre where a
    // half must stop.
    rightOfCentre.back().AutoPin = 16;
    const std::vector<std::tuple<const char*, Outline, PlainweftShape>> cases{
        {"half, no descent", {.edges = kHalfNoNeck}, PlainweftShape::NoNeck},
        {"half, one descent", {.edges = kHalfNeck}, PlainweftShape::NarrowNeck},
        {"half, two descents", {.edges = twoNecks}, PlainweftShape::NotStandard},
        {"odd bottom", {.bottom = 9, .edges = kHalfNoNeck}, PlainweftShape::NotStandard},
        {"whole, one descent", {.symmetric = false, .edges = kWhole}, PlainweftShape::NoNeck},
        {"whole, not closing", {.symmetric = false, .edges = open}, PlainweftShape::NotClosed},
        {"half ending right of the centre", {.edges = rightOfCentre}, PlainweftShape::NotClosed},
    };
    // A full outline comes down once on its right side, so its single descent is no neck, while in
    // a half piece the first descent already is one.
    for (const auto& [name, outline, shape] : cases) {
        EXPECT_EQ(Classify(outline), shape) << name;
    }
}

TEST(PlainweftFile, EveryCharacterOfAByteReadsBackAsItWasWritten) {
    QString text;
    // The counter is wider than a byte, so it can pass 0xFF and end the loop.
    for (char16_t code = 0; code <= 0xFF; ++code) {
        text += QChar(code);
    }
    const std::optional<QByteArray> bytes = velmar::ScramblePlainweft(text);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(velmar::DescramblePlainweft(*bytes), text);
    // Together with the check from 0x7F on, this limits the exchange of characters to 0x20 up to
    // 0x7E.
    EXPECT_EQ(bytes->mid(0, 0x20), text.left(0x20).toLatin1())
        << "control bytes stand for themselves";
    EXPECT_EQ(bytes->mid(0x7F), text.mid(0x7F).toLatin1()) << "so do bytes past the printable";
    // Without this, a table that changes nothing would pass the round trip as well.
    EXPECT_NE(*velmar::ScramblePlainweft(u"<AutoPart>"_qs), "<AutoPart>");
    // A character outside the one-byte range has no place in the table, so the whole text is
    // refused and not written with a gap.
    EXPECT_FALSE(velmar::ScramblePlainweft(u"袖"_qs));
}

TEST(PlainweftDocument, ReadsElementNamesInAnyCase) {
    // The first marker is at X 3, right of the centre, and comes back as -3; the second is already
    // on the left.
    const Outline outline{.edges = kHalfNeck, .markers = {{3, 15}, {-2, 4}}};
    const auto upper = velmar::ReadPlainweftDocument(Document(outline));
    const auto lower = velmar::ReadPlainweftDocument(
        Document(outline, [](const QString& name) { return name.toLower(); }));
    ASSERT_TRUE(upper && lower);
    EXPECT_TRUE(upper->Symetry);
    EXPECT_EQ(upper->BodyLength, 30);
    EXPECT_EQ(upper->CreateDate, 20240101);
    EXPECT_EQ(upper->markers.front().X, -3) << "a half piece's points lie on the left";
    for (const auto* piece : {&*upper, &*lower}) {
        ASSERT_EQ(piece->edges.size(), kHalfNeck.size());
        // Edge 4 is the neck descent, which shows that negative rows keep their sign.
        EXPECT_EQ(piece->edges[4].AutoRow, -2);
        EXPECT_EQ(piece->edges[4].AutoTimes, 4);
        ASSERT_EQ(piece->markers.size(), 2U);
        EXPECT_EQ(piece->markers[1].Y, 4);
    }
}

TEST(PlainweftDocument, RefusesWhatIsNoPiece) {
    const QString good = Document({.edges = kHalfNoNeck});
    // Renames the opening and closing tags alike, so the text stays well formed and only the
    // missing edge list can be the reason to refuse it.
    QString noEdges = good;
    noEdges.replace(u"AutoEdges"_qs, u"Other"_qs);
    QString hugeStep = good;
    // Hits the widening edge, the only one repeated 5 times, and leaves the rest of the document
    // good.
    hugeStep.replace(u"<AutoTimes>5<"_qs, u"<AutoTimes>70000<"_qs);
    // The list also has a text cut off inside its last tag, a document type with an entity, and
    // two root elements one after the other.
    for (const QString& text :
         {good.chopped(3), noEdges, hugeStep, u"<!DOCTYPE a [<!ENTITY e \"x\">]>"_qs + good,
          u"<AutoPart><AutoHead/><AutoBody/><AutoEdges/></AutoPart>"_qs.repeated(2)}) {
        EXPECT_FALSE(velmar::ReadPlainweftDocument(text)) << text.left(60).toStdString();
    }
    // One root with empty sections is accepted, so the doubled text above is refused for being
    // doubled.
    EXPECT_TRUE(velmar::ReadPlainweftDocument(
        u"<AutoPart><AutoHead/><AutoBody/><AutoEdges/></AutoPart>"_qs));
}

// The numbers are a lookup from bottom type to ribbing kind and side. Types 0 and 23 share a
// result, and 24, which has none, gives -1 for both.
TEST(PlainweftRows, BottomTypesChooseTheRibbing) {
    for (const auto& [type, kind, side] : std::vector<std::tuple<int, int, int>>{{0, 0, 6},
                                                                                 {23, 0, 6},
                                                                                 {1, 1, 3},
                                                                                 {2, 1, 0},
                                                                                 {6, 2, 1},
                                                                                 {13, 4, 5},
                                                                                 {22, 5, 2},
                                                                                 {24, -1, -1}}) {
        tagCraftCxFields fields;
        velmar::ApplyPlainweftBottomType(type, fields);
        EXPECT_EQ(fields.RibbingKind, kind) << type;
        EXPECT_EQ(fields.RibbingSide, side) << type;
    }
}

// Runs reading, classifying and building in a row. The rows are the result, while the dialog
// values are written into `fields`, which the caller supplies and may use again.
velmar::PlainweftCraftRows Build(const Outline& outline, tagCraftCxFields& fields) {
    const auto piece = velmar::ReadPlainweftDocument(Document(outline));
    EXPECT_TRUE(piece);
    return velmar::BuildPlainweftCraft(*piece, velmar::ClassifyPlainweftEdges(*piece), fields);
}

TEST(PlainweftRows, NeckCaseChoosesTheNeck) {
    // The plain half neck ends at the centre. With a last edge of 3 it ends at -15 + 6 + 4 + 3 =
    // -2, and mirrored that leaves 4 needles in the middle.
    std::vector<tagPlainweftEdge> wideNeck = kHalfNeck;
    wideNeck.back().AutoPin = 3;  // ends 2 needles left of the centre
    const std::vector<std::tuple<const char*, std::vector<tagPlainweftEdge>, int, int>> cases{
        {"no neck", kHalfNoNeck, tagCraftCxFields::Sleeve, 0},
        {"narrow neck", kHalfNeck, tagCraftCxFields::VNeck, 0},
        {"neck of 4 middle needles", wideNeck, tagCraftCxFields::CircleNeck, 4},
    };
    for (const auto& [name, edges, neck, middle] : cases) {
        // New fields for each case, so a neck kind cannot be left over from the one before.
        tagCraftCxFields fields;
        Build({.edges = edges}, fields);
        EXPECT_EQ(fields.NeckKind, neck) << name;
        EXPECT_EQ(fields.MiddleNeedles, middle) << name;
        // The first edge goes 10 needles out from the centre, and the other half doubles it to 20.
        EXPECT_EQ(fields.StartNeedles, 20) << name;
        EXPECT_EQ(fields.NeedlesOffset, 0) << name;
        EXPECT_EQ(fields.Ribbings, 5) << name;
    }
}

TEST(PlainweftRows, TheWalkGivesBodyAndNeckRows) {
    tagCraftCxFields fields;
    const velmar::PlainweftCraftRows craft = Build({.edges = kHalfNeck}, fields);
    // The flat edge of 6 between body and neck is the shoulder; the half piece gives the same
    // count for the right side.
    EXPECT_EQ(fields.LeftNeedles, 6);
    EXPECT_EQ(fields.RightNeedles, 6);
    // 6 rows are 3 revolutions. The edge's -1 points away from the centre, so the body widens and
    // the row has +1.
    EXPECT_EQ(craft.parts[velmar::PartLeftBody],
              (std::vector<tagCraftCx10DataRow>{ImportedRow(3, 1, 5), {}}))
        << "the bottom gives no rows; a zero row ends the list";
    // The descent of 2 rows becomes 1 revolution without a sign, and the needles keep the
    // direction of the edge.
    EXPECT_EQ(craft.parts[velmar::PartLeftNeck],
              (std::vector<tagCraftCx10DataRow>{ImportedRow(1, 1, 4), {}}));
    // A half piece fills only the left lists.
    EXPECT_TRUE(craft.parts[velmar::PartRightBody].empty());

    // Steps inside the body: only the first one of more than 3 needles clips.
    const std::vector<tagPlainweftEdge> armhole{{0, -10, 1, 0}, {10, 0, 1, 0}, {6, 0, 5, 0},
                                                {0, 5, 1, 0},   {4, 0, 2, 0},  {0, 4, 1, 0},
                                                {4, 0, 1, 0},   {0, 1, 1, 0}};
    // A flat step gives its needles to the upward edge before it: 6 rows, 5 times, then 5 needles
    // inward become 3 revolutions, -5, 5 times. The last step of 1 needle closes the top and
    // leaves its row with 0.
    EXPECT_EQ(Build({.edges = armhole}, fields).parts[velmar::PartLeftBody],
              (std::vector<tagCraftCx10DataRow>{ImportedRow(3, -5, 5, 0, velmar::OtherClip),
                                                ImportedRow(2, -4, 2),
                                                ImportedRow(2, 0, 1),
                                                {}}));

    // A whole piece walks its right side backwards into the same rows.
    const velmar::PlainweftCraftRows whole = Build({.symmetric = false, .edges = kWhole}, fields);
    EXPECT_EQ(whole.parts[velmar::PartLeftBody], whole.parts[velmar::PartRightBody]);
    // The 30 rows above the bottom are one edge without needles, hence 15 revolutions, 0 needles,
    // once.
    EXPECT_EQ(whole.parts[velmar::PartRightBody],
              (std::vector<tagCraftCx10DataRow>{ImportedRow(15, 0, 1), {}}));
    EXPECT_EQ(fields.SymmetryBody, 0);
}

TEST(PlainweftRows, MarksSplitTheirRow) {
    tagCraftCxFields fields;
    // Y 15 lies in the third repetition of 6 rows, 3 rows in. Two repetitions stay before it, two
    // after it, and the third is cut into 1.5 and 1.5 revolutions. Y 999 and Y 31 are above the 30
    // body rows.
    const velmar::PlainweftCraftRows craft =
        Build({.edges = kHalfNoNeck, .markers = {{3, 15}, {-1, 999}}, .holes = {{0, 31}}}, fields);
    EXPECT_FALSE(craft.markProblem) << "a point above the last row is dropped";
    // The 9 is the point's distance from the edge: after two widenings the edge is at -12, and the
    // marker's X of 3 is taken as -3.
    tagCraftCx10DataRow mark = ImportedRow(1.5, 9, 1, 0, velmar::OtherMark);
    EXPECT_EQ(craft.parts[velmar::PartLeftBody],
              (std::vector<tagCraftCx10DataRow>{
                  ImportedRow(3, 1, 2), mark, ImportedRow(1.5, 1, 1), ImportedRow(3, 1, 2), {}}));

    // Row 12 ends the second repetition, so no rest of it is left to carry the widening.
    EXPECT_TRUE(Build({.edges = kHalfNoNeck, .holes = {{0, 12}}}, fields).markProblem)
        << "on the end of a repetition that widens";
}

class PlainweftDlg : public velmartest::ShapedMachine {
protected:
    // The canvas has to hold the outlines used here, up to 30 needles wide and 40 rows high, since
    // one of them is drawn on it.
    PlainweftDlg() : ShapedMachine({60, 60}) {}
};

TEST_F(PlainweftDlg, AStandardPieceFillsTheDialog) {
    velmar::CCraftCxDlg dialog(*m_machine);
    // The hole falls on the end of a widening repetition and cannot be placed. The import succeeds
    // all the same, keeps the row whole and tells the user.
    ASSERT_TRUE(dialog.ImportPlainweftText(Document({.edges = kHalfNoNeck, .holes = {{0, 12}}})));
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"20"_qs);
    EXPECT_EQ(dialog.NeckKindCombo().currentIndex(), tagCraftCxFields::Sleeve);
    EXPECT_EQ(dialog.Parts().Rows(velmar::PartLeftBody).Rows().front(), ImportedRow(3, 1, 5));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"some mark or hole does not insert"_qs});

    // Drops the box of the first import, so the next check sees only what the failed one shows.
    vektest::presenter().clear();
    EXPECT_FALSE(dialog.ImportPlainweftText(u"<AutoPart>"_qs));
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Failure"_qs});
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"20"_qs) << "a failed import changes nothing";
}

TEST_F(PlainweftDlg, LoadPlainweftReadsAScrambledFileAndRefusesAGarbledOne) {
    // Its descent and climb of 8 rows with 8 needles between them give a circle neck, with rows
    // for both sides.
    const QString text = Document({.symmetric = false, .edges = kWholeNeck});
    const QString scrambled = QDir(vektest::scratchFolder()).filePath(u"PIECE.EHX"_qs);
    vektest::writeFile(scrambled, *velmar::ScramblePlainweft(text));
    velmar::CCraftCxDlg dialog(*m_machine);
    // The answer to the file question has to be in place before the load asks it.
    vektest::presenter().scriptFile(scrambled);
    dialog.LoadPlainweftCraft();
    EXPECT_EQ(vektest::presenter().fileRequests().back().filter, u"Other Craft Files (*.EHX)"_qs);
    EXPECT_TRUE(vektest::boxTexts().empty());
    EXPECT_EQ(dialog.StartNeedlesEdit().text(), u"20"_qs);
    EXPECT_EQ(dialog.NeckKindCombo().currentIndex(), tagCraftCxFields::CircleNeck);
    // Straight edges give one row each: 30 body rows are 15 revolutions and 8 neck rows are 4.
    const tagCraftCx10DataRow body = ImportedRow(15, 0, 1);
    const tagCraftCx10DataRow neck = ImportedRow(4, 0, 1);
    for (const auto& [part, row] :
         {std::pair{velmar::PartLeftBody, body}, std::pair{velmar::PartRightBody, body},
          std::pair{velmar::PartLeftNeck, neck}, std::pair{velmar::PartRightNeck, neck}}) {
        EXPECT_EQ(dialog.Parts().Rows(part).Rows().front(), row) << part;
    }

    // A file of another table, or of none, is no document here.
    const QString garbled = QDir(vektest::scratchFolder()).filePath(u"PLAIN.EHX"_qs);
    // The text itself is a good document, but it was never scrambled, so descrambling it yields
    // something that cannot be read.
    vektest::writeFile(garbled, Document({.edges = kHalfNoNeck}).toLatin1());
    vektest::presenter().scriptFile(garbled);
    dialog.LoadPlainweftCraft();
    EXPECT_EQ(vektest::boxTexts(), std::vector<QString>{u"Failure"_qs});
    EXPECT_EQ(dialog.NeckKindCombo().currentIndex(), tagCraftCxFields::CircleNeck)
        << "a failed import changes nothing";
}

TEST_F(PlainweftDlg, AnOutlineOfNoStandardShapeBecomesTheKnitPicture) {
    // The bottom of 9 rows alone makes this outline not standard; its edges are those of an
    // accepted half piece.
    const QString odd = Document({.bottom = 9, .edges = kHalfNoNeck});
    velmar::CCraftCxDlg dialog(*m_machine);
    // Cancel refuses the offer of a picture, and the import then counts as not done.
    vektest::presenter().scriptAnswer(platform::BoxAnswer::Cancel);
    EXPECT_FALSE(dialog.ImportPlainweftText(odd));
    EXPECT_EQ(vektest::boxTexts(),
              std::vector<QString>{u"it's not standard craft, generate edge?"_qs});

    vektest::presenter().scriptAnswer(platform::BoxAnswer::Ok);
    ASSERT_TRUE(dialog.ImportPlainweftText(odd));
    // The import accepts the dialog by itself, because the picture is the complete result and no
    // bill is left to edit.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    std::list<stitchbed::BitmapInfoTag> bitmaps;
    dialog.GetBitmapList(bitmaps);
    // Only the knit view gets a picture.
    ASSERT_EQ(bitmaps.size(), 1U);
    const QImage& knit = *bitmaps.front().pBitmap;
    EXPECT_EQ(bitmaps.front().strViewType, u"VIEW_TYPE_KNIT"_qs);
    ASSERT_EQ(knit.format(), QImage::Format_Indexed8);
    // The picture stands on the lowest line and starts at the left. The body is up to 30 needles
    // wide and the bottom 20, so the bottom begins 5 columns further in: column 10 is inside it
    // and column 3 beside it.
    EXPECT_EQ(knit.pixelIndex(10, 55), 1) << "inside the bottom";
    // Column 29 is the last of the 30 and belongs to the right half, which the edges do not
    // contain.
    EXPECT_EQ(knit.pixelIndex(29, 25), 1) << "inside the mirrored half";
    EXPECT_EQ(knit.pixelIndex(3, 55), 0) << "beside the bottom";
    EXPECT_EQ(knit.pixelIndex(40, 55), 0) << "outside";
}

}  // namespace
