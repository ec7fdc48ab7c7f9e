// The craft bill's files: craft files loaded and saved, parameter files
// exported and imported, the other programs' bills imported, and the last
// entries kept for the next dialog.

#include "flatmachine/VelmarType.h"
#include "flatmachine/commands/RoomMessages.h"
#include "flatmachine/craft/CraftCxDlg.h"
#include "flatmachine/craft/files/CraftCxParameterFile.h"
#include "flatmachine/craft/files/CraftFileCommands.h"
#include "flatmachine/craft/imports/B2hCraftImport.h"
#include "flatmachine/craft/imports/PlainweftFile.h"
#include "flatmachine/craft/imports/PlainweftOutline.h"
#include "flatmachine/craft/imports/PlainweftRows.h"
#include "platform/support/RegularFile.h"
#include "settings/boxes/FileWriteMessage.h"
#include "settings/boxes/Message.h"
#include "settings/boxes/SchemeFile.h"
#include "settings/groups/CraftBillSettings.h"
#include "settings/groups/MainSettings.h"

namespace velmar {
namespace {

// Each kind ties a file type to the stored folder its dialogs use. Craft files and parameter files
// have a folder key each, while the three import kinds below share MainOtherCraftPath.
const prefsmith::SchemeFileKind kCxCraftFiles{
    .filterName = u"CX Craft Files"_qs, .extension = u"CXC"_qs, .folderKey = MainCxcPath};
const prefsmith::SchemeFileKind kCxParameterFiles{
    .filterName = u"Parameter Files"_qs, .extension = u"CXP"_qs, .folderKey = MainCxpPath};
const prefsmith::SchemeFileKind kZdfFiles{
    .filterName = u"Other Craft Files"_qs, .extension = u"ZDF"_qs, .folderKey = MainOtherCraftPath};
const prefsmith::SchemeFileKind kEhxFiles{
    .filterName = u"Other Craft Files"_qs, .extension = u"EHX"_qs, .folderKey = MainOtherCraftPath};
const prefsmith::SchemeFileKind kB2hFiles{
    .filterName = u"Other Craft Files"_qs, .extension = u"B2H"_qs, .folderKey = MainOtherCraftPath};

// Only two checks have a text of their own; every other value, Passed included, gets the general
// one. Callers therefore compare with Passed before they ask for a message.
QString messageOf(CraftCxOtherCheck check) {
    switch (check) {
        case CraftCxOtherCheck::AvailNeedles:
            return u"please input avail needles"_qs;
        case CraftCxOtherCheck::Cottons:
            return u"please input cottons"_qs;
        default:
            break;
    }
    return u"file error"_qs;
}

}  // namespace

// Starts from m_caption each time, not from the current title, so a second path replaces the first
// instead of being appended to it.
void CCraftCxDlg::ShowPath(const QString& path) {
    setWindowTitle(m_caption + u" - "_qs + path);
}

// The bill and, if wanted, its settings pairs are both decoded before either is used. A failed
// decoding or a refused check returns before ShowBill, so the form keeps its entries.
bool CCraftCxDlg::ReadCraftFile(const QString& path, bool withParameters) {
    const std::optional<QByteArray> file = ReadCraftFileBytes(path, kCraftCxFileMostBytes);
    if (!file) {
        return false;
    }
    const std::optional<CraftCxBill> bill =
        ReadCraftCxFile(*file, GetCraftCxParameters(CraftCxDensityMode));
    std::optional<platform::ValuePairs> pairs;
    if (bill && withParameters) {
        pairs = ReadCraftCxBlockPairs(bill->block);
    }
    // An empty settings block is no error: the bill loads even if no pairs come out of it. A block
    // with content that cannot be decoded refuses the whole file, bill included.
    if (!bill || (withParameters && !bill->block.isEmpty() && !pairs)) {
        prefsmith::Message(u"file error"_qs);
        return false;
    }
    if (pairs) {
        if (const CraftCxOtherCheck check = ApplyCraftCxPairs(*pairs);
            check != CraftCxOtherCheck::Passed) {
            prefsmith::Message(messageOf(check));
            return false;
        }
    }
    // ReloadSettings comes after the pairs were applied, so the dialog's settings follow the
    // store, and ShowForm comes after both.
    ShowBill(*bill);
    ReloadSettings();
    ShowForm();
    ShowPath(path);
    return true;
}

// Writes what Bill() gives; SaveCraftFile takes the controls into the fields beforehand. The title
// changes only once the file is written.
bool CCraftCxDlg::WriteCraftFile(const QString& path) {
    if (!prefsmith::WriteFileOrTell(
            path, WriteCraftCxFile(Bill(), GetCraftCxParameters(CraftCxDensityMode)))) {
        return false;
    }
    ShowPath(path);
    return true;
}

void CCraftCxDlg::LoadCraftFile(bool withParameters) {
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kCxCraftFiles, m_filePath);
    if (!path.isEmpty()) {
        ReadCraftFile(path, withParameters);
    }
}

void CCraftCxDlg::SaveCraftFile() {
    // Done before the file dialog, so the fields hold the typed entries even if the user then
    // cancels.
    m_bindings.read();
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Save, kCxCraftFiles, m_filePath);
    if (!path.isEmpty()) {
        WriteCraftFile(path);
    }
}

void CCraftCxDlg::ExportParameters() {
    ExportParameterFile(kCxParameterFiles, WriteCraftCxParameterFile(CraftCxParameterBlock()));
}

// Block, pairs and check must all succeed before the dialog changes. The craft bill's rows are not
// touched.
void CCraftCxDlg::ImportParameters() {
    const std::optional<QByteArray> file =
        ReadChosenParameterFile(kCxParameterFiles, kCraftCxParameterFileMostBytes);
    if (!file) {
        return;
    }
    const std::optional<QByteArray> block = ReadCraftCxParameterFile(*file);
    // A file without a readable block yields no pairs either, so both failures end in the one
    // message below.
    const std::optional<platform::ValuePairs> pairs =
        block ? ReadCraftCxBlockPairs(*block) : std::nullopt;
    if (!pairs) {
        prefsmith::Message(u"file error"_qs);
        return;
    }
    if (const CraftCxOtherCheck check = ApplyCraftCxPairs(*pairs);
        check != CraftCxOtherCheck::Passed) {
        prefsmith::Message(messageOf(check));
        return;
    }
    // At once, so that the next preview uses the imported values.
    m_bindings.read();
    // The controls must already be in the fields here, because ShowForm puts the fields back on
    // the controls and would otherwise overwrite entries typed since the last read.
    ReloadSettings();
    ShowForm();
    prefsmith::Message(u"Success"_qs);
}

void CCraftCxDlg::LoadZdfCraft() {
    // A local string takes the place of m_filePath, so an import neither proposes the last craft
    // file nor changes that proposal.
    QString noProposal;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kZdfFiles, noProposal);
    if (!path.isEmpty()) {
        ReadZdfCraft(path);
    }
}

bool CCraftCxDlg::ReadZdfCraft(const QString& path) {
    // Dropped before anything can fail, so a failed import leaves no pictures of an earlier one
    // for OK to hand over.
    m_zdfPictures = {};
    const std::optional<QByteArray> file = ReadCraftFileBytes(path, kZdfFileMostBytes);
    if (!file) {
        return false;
    }
    const std::optional<CQPData> record = ReadZdfRecord(*file);
    if (file->isEmpty() || !record) {
        return false;
    }
    const stitchbed::CanvasPalette* palette = m_machine.GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs);
    // Without the knit palette the pictures stay empty, and the import goes on with fields and
    // rows alone.
    if (palette != nullptr) {
        m_zdfPictures =
            LoadZdfPictures(path, {.colorTable = palette->colorTable(),
                                   .size = QSize(m_pattern.KnitColumns(), m_pattern.KnitRows())});
    }
    OnNew();
    tagCraftCxFields& f = m_form.Fields();
    ApplyZdfFields(*record, f);
    // Runs after ApplyZdfFields, so a field that both write ends with the value from the pictures.
    m_zdfPictures.ApplyTo(f);
    ShowForm();
    bool problem = false;
    std::array<std::vector<tagCraftCx10DataRow>, PartCount> parts;
    for (int index = 0; index < PartCount; ++index) {
        // The call stands left of the || so that it runs for each part. With the operands swapped,
        // a problem in part 0 would skip the building of parts 1 to 3 and leave their rows empty.
        problem = BuildZdfRows(*record, static_cast<CraftCxPart>(index),
                               parts[static_cast<std::size_t>(index)]) ||
                  problem;
    }
    LoadImportedRows(parts);
    // Apply first takes the controls into the fields. ShowForm above must therefore have shown the
    // imported fields already, or the old control values would replace them.
    Apply(&CraftCxForm::UpdateControlStates);
    if (problem) {
        prefsmith::Message(u"some mark or hole does not insert"_qs);
    }
    return true;
}

// Reads the symmetry and neck fields, so the imported fields must be in the form before the call.
// With SymmetryBody 1 and no neck parts, only the left body is filled; with SymmetryBody 0, neck
// parts and SymmetryNeck 1, both bodies and the left neck are.
void CCraftCxDlg::LoadImportedRows(
    const std::array<std::vector<tagCraftCx10DataRow>, PartCount>& parts) {
    const tagCraftCxFields& f = m_form.Fields();
    for (int index = 0; index < PartCount; ++index) {
        const auto part = static_cast<CraftCxPart>(index);
        const bool left = part == PartLeftBody || part == PartLeftNeck;
        const bool symmetric =
            m_parts.Rows(part).IsBody() ? f.SymmetryBody != 0 : f.SymmetryNeck != 0;
        if ((m_parts.Rows(part).IsBody() || f.HasNeckParts()) && (left || !symmetric)) {
            SetGridRowList(part, parts[static_cast<std::size_t>(index)]);
        }
    }
}

void CCraftCxDlg::LoadPlainweftCraft() {
    QString noProposal;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kEhxFiles, noProposal);
    QFile file;
    // A file that cannot be opened ends the command without a word.
    if (path.isEmpty() || platform::openRegularFile(file, path)) {
        return;
    }
    // Asks for one byte more than allowed, which tells a file that is too long from one exactly at
    // the limit without reading the rest: kPlainweftMostChars bytes pass, one more fails.
    const QByteArray bytes = file.read(kPlainweftMostChars + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kPlainweftMostChars) {
        prefsmith::Message(u"Failure"_qs);
        return;
    }
    ImportPlainweftText(DescramblePlainweft(bytes));
}

bool CCraftCxDlg::ImportPlainweftText(const QString& text) {
    const std::optional<PlainweftPiece> piece = ReadPlainweftDocument(text);
    // An unreadable document counts as NotClosed, so past the next check piece surely holds a
    // value.
    const PlainweftShape shape = piece ? ClassifyPlainweftEdges(*piece) : PlainweftShape::NotClosed;
    if (shape == PlainweftShape::NotClosed) {
        prefsmith::Message(u"Failure"_qs);
        return false;
    }
    if (shape == PlainweftShape::NotStandard) {
        return HandOverPlainweftOutline(*piece);
    }
    OnNew();
    const PlainweftCraftRows craft = BuildPlainweftCraft(*piece, shape, m_form.Fields());
    ShowForm();
    LoadImportedRows(craft.parts);
    Apply(&CraftCxForm::UpdateControlStates);
    if (craft.markProblem) {
        prefsmith::Message(u"some mark or hole does not insert"_qs);
    }
    return true;
}

// The question, the row check and the drawing all come before the pattern is touched, so each
// false return leaves pattern and pictures as they were.
bool CCraftCxDlg::HandOverPlainweftOutline(const PlainweftPiece& piece) {
    if (!prefsmith::MessageOkCancel(u"it's not standard craft, generate edge?"_qs, this)) {
        return false;
    }
    // A piece may fill the canvas exactly: with 500 knit rows, a piece of 500 passes and one of
    // 501 is refused.
    if (m_pattern.KnitRows() < piece.TotalRows()) {
        prefsmith::Message(RowsOutOfRangeMessage(piece.TotalRows(),
                                                 {m_pattern.KnitColumns(), m_pattern.KnitRows()}));
        return false;
    }
    const stitchbed::CanvasPalette* palette = m_machine.GetCanvasPalette(u"VIEW_TYPE_KNIT"_qs);
    std::optional<QImage> outline =
        palette == nullptr
            ? std::nullopt
            : DrawPlainweftOutline(piece, QSize(m_pattern.KnitColumns(), m_pattern.KnitRows()),
                                   palette->colorTable());
    if (!outline) {
        prefsmith::Message(u"Failure"_qs);
        return false;
    }
    // Pictures of an earlier .ZDF import do not belong to this outline and would otherwise still
    // be there for the caller.
    m_zdfPictures = {};
    m_pattern.FreeBitmap();
    // The pattern takes ownership of the image. FreeBitmap goes first so that it clears the old
    // canvases and not this picture.
    m_pattern.SetImportedPicture(std::make_unique<QImage>(*std::move(outline)));
    // Without OK's own work: the outline is the whole pattern.
    QDialog::accept();
    return true;
}

void CCraftCxDlg::LoadB2hCraft() {
    QString noProposal;
    const QString path =
        prefsmith::ChooseSchemeFile(platform::FileDialogKind::Open, kB2hFiles, noProposal);
    if (!path.isEmpty()) {
        ReadB2hCraft(path);
    }
}

bool CCraftCxDlg::ReadB2hCraft(const QString& path) {
    const std::optional<QByteArray> file = ReadCraftFileBytes(path, kB2hFileMostBytes);
    if (!file) {
        return false;
    }
    // An empty file counts as read, but nothing changes: the current bill stays and no new one is
    // begun.
    if (file->isEmpty()) {
        return true;
    }
    // The namespace is needed: inside the class the plain name finds this method, which takes a
    // path, and hides the free function that decodes the bytes.
    const B2hCraft craft = velmar::ReadB2hCraft(*file, m_settings[CraftCxKnitMode]);
    OnNew();
    craft.ApplyTo(m_form.Fields());
    ShowForm();
    for (int index = 0; index < PartCount; ++index) {
        // Here a part is chosen by whether the file gave it rows, not by the symmetry fields as in
        // LoadImportedRows. A part without rows stays as OnNew left it.
        if (const auto& rows = craft.parts[static_cast<std::size_t>(index)]; !rows.empty()) {
            SetGridRowList(static_cast<CraftCxPart>(index), rows);
        }
    }
    Apply(&CraftCxForm::UpdateControlStates);
    return true;
}

void CCraftCxDlg::LoadDefaultCraft() {
    const QString path = DefaultCraftCxPath();
    const std::variant<QByteArray, platform::RegularFileFault> file =
        platform::readRegularFile(path, kCraftCxFileMostBytes);
    // A read fault or undecodable bytes leave the form as it is. Only the bill is shown: its
    // settings block is not applied, and the title gets no path.
    if (const auto* bytes = std::get_if<QByteArray>(&file)) {
        if (const auto bill = ReadCraftCxFile(*bytes, GetCraftCxParameters(CraftCxDensityMode))) {
            ShowBill(*bill);
        }
    }
}

// Uses the same format as WriteCraftFile, which is what lets LoadDefaultCraft read it back. The
// title stays unchanged.
void CCraftCxDlg::SaveDefaultCraft() {
    prefsmith::WriteUnaskedFile(DefaultCraftCxPath(),
                                WriteCraftCxFile(Bill(), GetCraftCxParameters(CraftCxDensityMode)));
}

}  // namespace velmar
