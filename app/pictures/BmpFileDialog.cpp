/*
 * Lets the user pick a picture from a file list or a list of recent files, previews it, and can
 * reduce it to a few colour levels at a new size. Either list leads through loadSelection, which
 * fills m_pSourceImage; the level buttons, sliders and size fields lead through OnLevels to
 * convertToLevels, which fills m_pConvertedImage from that source. GetPicture prefers the
 * converted picture, and updateControls brings the preview, text lines and controls into step with
 * both. m_nSourceTab decides which list the OK button and GetChosenPath refer to.
 */
#include "app/pictures/BmpFileDialog.h"

#include "app/pictures/PictureFiles.h"
#include "app/pictures/PicturePreview.h"
#include "app/pictures/ShimaColors.h"
#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"
#include "machinebase/StitchbedType.h"
#include "settings/controls/OkCancelButtons.h"
#include "settings/groups/RecentFileSettings.h"
#include "utility/bitmap/FileKinds.h"

#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvex {
namespace {

// Tab numbers double as page indexes in m_pages, so tabs and pages must be added in this same
// order.
constexpr int kExistingTab = 0;
constexpr int kRecentTab = 1;
constexpr int kSliderMaximum = 255;
constexpr int kControlWidth = 150;

struct FileType {
    const char16_t* description;
    const char16_t* patterns;
};

constexpr FileType kKnitType{u"Knit Bitmap Files", u"(*.BMP)|*.BMP|"};
constexpr FileType kShimaType{u"Shima Bitmap Files", u"(*.BMP)|*.BMP|"};
constexpr FileType kJpegType{u"JPEG Files", u"(*.JPG;*.JPEG)|*.JPG;*.JPEG|"};
constexpr FileType kOtherType{u"Other Image Files",
                              u"(*.TIF;*.TIFF;*.PNG;*.GIF)|*.TIF;*.TIFF;*.PNG;*.GIF|"};

// Indexed by mode - 1: mode 1 gives two values and mode 6 gives seven.
constexpr std::array<const char16_t*, kLevelModes> kLevelCaptions{
    u"two value transformation",  u"three value transformation", u"four value transformation",
    u"five value transformation", u"six value transformation",   u"seven value transformation"};

// The type's patterns already end in a bar and one more is added, so the untranslated knit line is
// "Knit Bitmap Files (*.BMP)|*.BMP||" before QtFileFilter turns it into Qt's form. shimaTypeChosen
// compares against this result, so the list must be filled from the same function.
QString FilterLine(const FileType& type) {
    return QtFileFilter(Translated(type.description) + u' ' + QString::fromUtf16(type.patterns) +
                        u'|');
}

// Formats that pixelFormatOf does not know count as not direct, which keeps the level controls
// disabled for them.
bool HoldsDirectColour(const QImage& picture) {
    const std::optional<handykit::PixelFormat> format = handykit::pixelFormatOf(picture.format());
    return format && handykit::IsDirectColour(*format);
}

QString ColourText(const QImage& picture) {
    const auto colours = [](int count) {
        return FillNumbers(Translated(u"Color: %dcolors"), {count});
    };
    const auto bits = [](int count) { return FillNumbers(Translated(u"Color: %dbits"), {count}); };
    switch (picture.format()) {
        case QImage::Format_Mono:
        case QImage::Format_MonoLSB:
            return colours(2);
        case QImage::Format_Indexed8:
            return colours(256);
        case QImage::Format_RGB555:
        case QImage::Format_RGB16:
        case QImage::Format_Grayscale16:
            return bits(16);
        case QImage::Format_BGR888:
        case QImage::Format_RGB888:
            return bits(24);
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32:
        case QImage::Format_ARGB32_Premultiplied:
            return bits(32);
        // Other formats get an empty line rather than a guessed depth.
        default:
            return {};
    }
}

}  // namespace

CBmpFileDialog::CBmpFileDialog(stitchbed::CStitchbedType* machine, const QList<QRgb>& palette,
                               QWidget* parent)
    : QDialog(parent),
      m_pMachine(machine),
      m_canvasPalette(palette),
      m_tabs(new QTabBar),
      m_pages(new QStackedWidget),
      m_files(new QFileDialog(nullptr, Qt::Widget)),
      m_recent(new QTreeWidget),
      m_preview(new PicturePreview),
      m_sizeLine(new QLabel),
      m_colourLine(new QLabel),
      m_buttons(prefsmith::OkCancelButtons(*this)) {
    setWindowTitle(Translated(u"Knit Bitmap File"));
    // The level controls must exist before updateControls runs at the end of the constructor,
    // since it enables or disables each of them.
    auto* band = new QWidget;
    buildLevelControls(*band);

    // Only Qt's own dialog is made of widgets that can sit on a page and be searched for a button
    // box; a native one offers neither.
    m_files->setOption(QFileDialog::DontUseNativeDialog);
    m_files->setFileMode(QFileDialog::ExistingFile);
    m_files->setNameFilters(GetFileTypes());
    // The dialog's own OK and Cancel stand for the list's on both tabs.
    if (auto* own = m_files->findChild<QDialogButtonBox*>()) {
        own->hide();
    }
    connect(m_files, &QFileDialog::currentChanged, this, &CBmpFileDialog::OnFileNameChange);
    // The same file can load differently under another filter, because the Shima type translates
    // colours, so a change of filter loads the selection again.
    connect(m_files, &QFileDialog::filterSelected, this,
            [this] { OnFileNameChange(m_files->selectedFiles().value(0)); });
    connect(m_files, &QFileDialog::fileSelected, this, [this](const QString& path) {
        OnFileNameChange(path);
        accept();
        // The list ended itself as a dialog would; it stays while this one does.
        m_files->show();
    });
    buildRecentList();
    m_pages->addWidget(m_files);
    m_pages->addWidget(m_recent);
    m_tabs->addTab(Translated(u"Existing"));
    m_tabs->addTab(Translated(u"Recent"));
    // Connected after the tabs are added: the first addTab makes that tab current and emits
    // currentChanged, which would otherwise run ApplyActiveTab in the middle of construction.
    connect(m_tabs, &QTabBar::currentChanged, this, &CBmpFileDialog::ApplyActiveTab);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(m_tabs);
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_buttons);
    setOkEnabled(false);
    updateControls();
}

CBmpFileDialog::~CBmpFileDialog() = default;

void CBmpFileDialog::buildLevelControls(QWidget& band) {
    auto* grid = new QGridLayout(&band);
    for (int mode = 1; mode <= kLevelModes; ++mode) {
        auto* button =
            new QPushButton(Translated(kLevelCaptions[static_cast<std::size_t>(mode - 1)]));
        connect(button, &QPushButton::clicked, this, [this, mode] { OnLevels(mode); });
        grid->addWidget(button, mode - 1, 0);
        m_levelButtons[static_cast<std::size_t>(mode - 1)] = button;
    }
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        auto* slider = new QSlider(Qt::Horizontal);
        slider->setRange(0, kSliderMaximum);
        slider->setFixedWidth(kControlWidth);
        // valueChanged also fires when code moves a slider, so SetSliders converts again for each
        // slider that really changes while a level mode is set.
        connect(slider, &QSlider::valueChanged, this, &CBmpFileDialog::ReapplyLevelMode);
        grid->addWidget(slider, static_cast<int>(i), 1);
        m_sliders[i] = slider;
    }
    const auto sizeField = [this](QLineEdit*& field) {
        field = new QLineEdit(u"0"_qs);
        field->setValidator(new QIntValidator(0, 99999, field));
        field->setFixedWidth(kControlWidth);
        // textEdited reports typing only. The setText calls in takeSource therefore start no
        // conversion, and SetNewSize has to ask for one itself.
        connect(field, &QLineEdit::textEdited, this, &CBmpFileDialog::ReapplyLevelMode);
    };
    sizeField(m_newWidth);
    sizeField(m_newHeight);
    auto* sizes = new QVBoxLayout;
    sizes->setSpacing(2);
    sizes->addWidget(new QLabel(Translated(u"New Width")));
    sizes->addWidget(m_newWidth);
    sizes->addWidget(new QLabel(Translated(u"New Height")));
    sizes->addWidget(m_newHeight);
    // The size fields start at row 3, below the sliders in rows 0 to 2 of the same column.
    grid->addLayout(sizes, 3, 1, 3, 1, Qt::AlignTop);
    grid->addWidget(m_preview, 0, 2, kLevelModes, 1, Qt::AlignTop);
    auto* lines = new QVBoxLayout;
    lines->addWidget(m_sizeLine);
    lines->addWidget(m_colourLine);
    lines->addStretch();
    grid->addLayout(lines, 0, 3, kLevelModes, 1);
    grid->setColumnStretch(3, 1);
}

void CBmpFileDialog::buildRecentList() {
    m_recent->setHeaderLabels({Translated(u"File"), Translated(u"Folder")});
    m_recent->setRootIsDecorated(false);
    m_recent->setSelectionMode(QAbstractItemView::SingleSelection);
    m_recent->setAllColumnsShowFocus(true);
    QStringList files;
    prefsmith::GetBmpFile(files);
    const QFileIconProvider icons;
    for (const QString& path : files) {
        if (path.isEmpty()) {
            continue;
        }
        // The path is split at its last slash: /a/b/c.bmp shows c.bmp under File and /a/b under
        // Folder. Without a slash the folder stays empty. recentItemPath joins the two columns
        // again, so their texts are data and not just display.
        const qsizetype slash = path.lastIndexOf(u'/');
        auto* item = new QTreeWidgetItem(m_recent);
        item->setText(0, slash < 0 ? path : path.mid(slash + 1));
        item->setText(1, slash < 0 ? QString() : path.left(slash));
        item->setIcon(0, icons.icon(QFileInfo(path)));
    }
    m_recent->resizeColumnToContents(0);
    connect(m_recent, &QTreeWidget::itemClicked, this, &CBmpFileDialog::LoadRecentSelection);
    connect(m_recent, &QTreeWidget::itemDoubleClicked, this, &CBmpFileDialog::ChooseRecentFile);
}

QStringList CBmpFileDialog::GetFileTypes() const {
    QStringList types{FilterLine(kKnitType)};
    // The machine may be null; the Shima type is then left out, as it is for machines other than
    // the flat kind.
    if (m_pMachine != nullptr && m_pMachine->GetMachineType() == kFlatMachine) {
        types << FilterLine(kShimaType);
    }
    types << FilterLine(kJpegType) << FilterLine(kOtherType);
    return types;
}

bool CBmpFileDialog::shimaTypeChosen() const {
    return m_pMachine != nullptr && m_pMachine->GetMachineType() == kFlatMachine &&
           m_files->selectedNameFilter() == FilterLine(kShimaType);
}

// On the Recent tab this is the path stored by ChooseRecentFile, not the row that is merely
// highlighted and previewed.
const QString& CBmpFileDialog::GetChosenPath() const {
    return m_nSourceTab == kRecentTab ? m_strRecentPath : m_strPathName;
}

// Returns a reference to a member, so what it shows changes with the next selection or conversion;
// copy the picture to keep it.
const QImage& CBmpFileDialog::GetPicture() const {
    return m_pConvertedImage.isNull() ? m_pSourceImage : m_pConvertedImage;
}

LevelSliders CBmpFileDialog::GetSliders() const {
    return {m_sliders[0]->value(), m_sliders[1]->value(), m_sliders[2]->value()};
}

void CBmpFileDialog::SetSliders(const LevelSliders& sliders) {
    for (std::size_t i = 0; i < m_sliders.size(); ++i) {
        m_sliders[i]->setValue(sliders[i]);
    }
}

QImage CBmpFileDialog::loadPicture(const QString& path, bool fromRecent) const {
    if (handykit::IsBmpFile(path)) {
        QImage picture = ReadBmpPicture(path);
        // Only the colour table is exchanged, the pixel indexes stay: a pixel of index 5 now shows
        // entry 5 of the canvas palette. Bitmaps of other formats are returned as read, on both
        // tabs.
        if (picture.format() == QImage::Format_Indexed8 && !m_canvasPalette.isEmpty()) {
            picture.setColorTable(m_canvasPalette);
        }
        return picture;
    }
    const QImage decoded(path);
    // Pictures of a palette or of grey levels become 32-bit ARGB, as every
    // picture of the Recent tab does.
    if (decoded.isNull() || fromRecent || !HoldsDirectColour(decoded)) {
        return decoded.convertToFormat(QImage::Format_ARGB32);
    }
    return decoded;
}

void CBmpFileDialog::OnFileNameChange(const QString& path) {
    m_strPathName = path;
    loadSelection(path, false);
}

void CBmpFileDialog::loadSelection(const QString& path, bool fromRecent) {
    // Both pictures are dropped first. A converted picture left behind would hide the new source,
    // since GetPicture prefers it.
    m_pSourceImage = {};
    m_pConvertedImage = {};
    // This also catches the empty path that stands for no selection; the size fields then go to 0
    // and OK is disabled.
    if (!handykit::IsBmpFile(path) && !handykit::IsImageFile(path)) {
        takeSource({}, false);
        return;
    }
    QImage picture = loadPicture(path, fromRecent);
    if (picture.isNull()) {
        updateControls();
        return;
    }
    // Needs the picture as read from the Existing tab; the filter chosen there has no bearing on a
    // recent file.
    if (!fromRecent && handykit::IsBmpFile(path) && shimaTypeChosen()) {
        TranslateShimaColors(picture);
    }
    takeSource(std::move(picture), true);
}

QString CBmpFileDialog::recentItemPath() const {
    const QTreeWidgetItem* item = m_recent->currentItem();
    // A tree can have a current item that is not selected, and such a row does not count as a
    // choice.
    if (item == nullptr || !item->isSelected()) {
        return {};
    }
    const QString folder = item->text(1);
    return folder.isEmpty() ? item->text(0) : folder + u'/' + item->text(0);
}

void CBmpFileDialog::LoadRecentSelection() {
    loadSelection(recentItemPath(), true);
}

void CBmpFileDialog::takeSource(QImage picture, bool enableOk) {
    m_pSourceImage = std::move(picture);
    setOkEnabled(enableOk);
    // The new size starts as the picture's own, so a conversion keeps the dimensions until the
    // user types others. A null picture gives 0 and 0.
    m_newWidth->setText(QString::number(m_pSourceImage.width()));
    m_newHeight->setText(QString::number(m_pSourceImage.height()));
    // A palette picture has no levels to convert, and mode 0 makes ReapplyLevelMode do nothing. A
    // direct colour picture keeps the mode, but is shown unconverted until a control is used.
    if (m_pSourceImage.format() == QImage::Format_Indexed8) {
        m_nLevelMode = 0;
    }
    updateControls();
}

void CBmpFileDialog::ChooseRecentFile() {
    const QString path = recentItemPath();
    if (path.isEmpty()) {
        return;
    }
    m_strRecentPath = path;
    m_nSourceTab = kRecentTab;
    // Calls the base class directly: this dialog's own accept() sends the Recent tab back here and
    // would recurse without end.
    QDialog::accept();
}

void CBmpFileDialog::accept() {
    if (m_nSourceTab != kExistingTab) {
        ChooseRecentFile();
        return;
    }
    // A name typed into the list rather than selected in it.
    const QString typed = m_files->selectedFiles().value(0);
    // Loading the typed name comes before the OK test below, which then judges that file. A folder
    // or a name that does not exist leaves the current selection in place.
    if (typed != m_strPathName && QFileInfo(typed).isFile()) {
        OnFileNameChange(typed);
    }
    if (OkEnabled()) {
        QDialog::accept();
    }
}

// Loads the selection of the tab now shown, so that the preview and OK no longer reflect the other
// list. A Recent tab without a selected row clears the picture.
void CBmpFileDialog::ApplyActiveTab(int tab) {
    m_nSourceTab = tab;
    m_pages->setCurrentIndex(tab);
    if (tab == kExistingTab) {
        m_files->setFocus();
        OnFileNameChange(m_files->selectedFiles().value(0));
    } else {
        m_recent->setFocus();
        LoadRecentSelection();
    }
}

void CBmpFileDialog::OnLevels(int mode) {
    if (m_pSourceImage.isNull()) {
        return;
    }
    m_nLevelMode = mode;
    const LevelSliders sliders = GetSliders();
    // All sliders at 0 are taken as not yet set and get the mode's starting values, even when
    // dragging brought the last one to 0. Other values survive a change of mode.
    if (sliders == LevelSliders{0, 0, 0}) {
        const LevelSliders start = StartingSliders(mode);
        for (std::size_t i = 0; i < m_sliders.size(); ++i) {
            // Without the blocker each setValue would emit valueChanged and re-enter this method
            // through ReapplyLevelMode with the sliders half filled.
            const QSignalBlocker quiet(m_sliders[i]);
            m_sliders[i]->setValue(start[i]);
        }
    }
    const std::optional<handykit::PixelFormat> format =
        handykit::pixelFormatOf(m_pSourceImage.format());
    if (!format) {
        return;
    }
    // The sliders are read again here because the starting values may just have replaced the zeros
    // in the local copy.
    convertToLevels(ThresholdsOf(mode, GetReferenceGray(*format, GetSliders())));
}

void CBmpFileDialog::ReapplyLevelMode() {
    if (m_nLevelMode != 0) {
        OnLevels(m_nLevelMode);
    }
}

void CBmpFileDialog::SetNewSize(const QString& width, const QString& height) {
    m_newWidth->setText(width);
    m_newHeight->setText(height);
    ReapplyLevelMode();
}

void CBmpFileDialog::convertToLevels(const LevelThresholds& thresholds) {
    // An emptied field reads as 0. That, like any other failure below, returns early and leaves
    // the previously shown picture in place.
    const QSize size(m_newWidth->text().toInt(), m_newHeight->text().toInt());
    const std::optional<handykit::RawPicture> source = handykit::RawPictureOf(m_pSourceImage);
    if (size.width() == 0 || size.height() == 0 || !source) {
        return;
    }
    // Each conversion starts from the source and not from the last result, so moving a slider back
    // and forth loses nothing.
    QImage converted = ConvertToLevels(*source, thresholds, size);
    if (converted.isNull()) {
        return;
    }
    if (!m_canvasPalette.isEmpty()) {
        converted.setColorTable(m_canvasPalette);
    }
    m_pConvertedImage = std::move(converted);
    updateControls();
}

void CBmpFileDialog::updateControls() {
    const QImage& shown = GetPicture();
    m_preview->SetPicture(shown);
    m_sizeLine->setText(
        shown.isNull() ? QString()
                       : FillNumbers(Translated(u"Size: %d*%d"), {shown.width(), shown.height()}));
    m_colourLine->setText(shown.isNull() ? QString() : ColourText(shown));
    // Tested on the source, not on the picture shown: the controls stay usable after a conversion,
    // so the user can try another mode or size.
    const bool direct = !shown.isNull() && HoldsDirectColour(m_pSourceImage);
    for (QPushButton* button : m_levelButtons) {
        button->setEnabled(direct);
    }
    for (QSlider* slider : m_sliders) {
        slider->setEnabled(direct);
    }
    m_newWidth->setReadOnly(!direct);
    m_newHeight->setReadOnly(!direct);
}

QString CBmpFileDialog::GetSizeLine() const {
    return m_sizeLine->text();
}

QString CBmpFileDialog::GetColourLine() const {
    return m_colourLine->text();
}

bool CBmpFileDialog::LevelControlsEnabled() const {
    // updateControls sets every level button to the same state, so the first one answers for them
    // all.
    return m_levelButtons[0]->isEnabled();
}

void CBmpFileDialog::setOkEnabled(bool enabled) {
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(enabled);
}

// The button itself holds this state; accept() relies on it instead of a separate flag.
bool CBmpFileDialog::OkEnabled() const {
    return m_buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

}  // namespace tarvex
