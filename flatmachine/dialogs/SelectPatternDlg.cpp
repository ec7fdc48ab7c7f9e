/*
 * Shows a DAT picture and lets a double click choose one of its patterns, together with the
 * options for converting it. The picture widget turns the clicked point into a cell and signals
 * it; PickPattern looks for a pattern around that cell in the image and, on success, records the
 * rectangle, saves the options and accepts. The dialog holds the image by reference, so the caller
 * must keep it alive as long as the dialog. The controls are filled from the stored options before
 * their signals are connected.
 */
#include "flatmachine/dialogs/SelectPatternDlg.h"

#include "flatmachine/craft/CraftCxAdvancedSheet.h"
#include "flatmachine/craft/CraftCxFields.h"
#include "flatmachine/craft/CraftCxLists.h"
#include "flatmachine/craft/draw/RibbingTable.h"
#include "flatmachine/import/DatFile.h"
#include "flatmachine/import/DatImportOptions.h"
#include "flatmachine/import/DatPatterns.h"
#include "language/LanguageHelper.h"
#include "settings/boxes/Message.h"
#include "utility/geometry/RectFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace velmar {
namespace {

constexpr int kLargestRevolutions = 9999;
constexpr QSize kPictureArea{480, 360};

// The range also limits values set from the stored options: 12000 would show as 9999.
QSpinBox* RevolutionsBox(QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setRange(0, kLargestRevolutions);
    return box;
}

}  // namespace

CDatPicture::CDatPicture(const QImage& dat, QWidget* parent)
    : QWidget(parent), m_cells(dat.size()), m_screen(DatScreenImage(dat)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(kPictureArea / 2);
}

QSize CDatPicture::sizeHint() const {
    return kPictureArea;
}

// The rectangle is fitted by the picture's size in cells, and both painting and the double click
// use it, so a click hits the cell that is seen under it.
QRect CDatPicture::PictureRect() const {
    return handykit::StretchRect({0, 0, width(), height()}, m_cells.width(), m_cells.height())
        .toQRect();
}

void CDatPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.drawImage(PictureRect(), m_screen);
}

void CDatPicture::mouseDoubleClickEvent(QMouseEvent* event) {
    const QRect drawn = PictureRect();
    const QPoint at = event->position().toPoint();
    if (!drawn.contains(at) || drawn.isEmpty()) {
        return;
    }
    // Scales the offset to a cell, rounding down: with 100 cells drawn 400 wide, offset 399 gives
    // 39900 / 400 = 99, the last column. The 64-bit product cannot overflow, and the test above
    // has ruled out a division by zero.
    const QPoint offset = at - drawn.topLeft();
    const QPoint cell(
        static_cast<int>(std::int64_t{offset.x()} * m_cells.width() / drawn.width()),
        static_cast<int>(std::int64_t{offset.y()} * m_cells.height() / drawn.height()));
    Q_EMIT CellDoubleClicked(cell);
}

CSelectPatternDlg::CSelectPatternDlg(const QImage& dat, int factoryId, QWidget* parent)
    : QDialog(parent),
      m_dat(dat),
      m_picture(new CDatPicture(dat, this)),
      m_pull(new QCheckBox(Translated(u"Pull Board"_qs), this)),
      m_colour(new QCheckBox(Translated(u"Convert Color"_qs), this)),
      m_frontFall(new QCheckBox(Translated(u"Front Fall"_qs), this)),
      m_backRevolution(new QCheckBox(Translated(u"Back Revolution"_qs), this)),
      m_rubbishs(RevolutionsBox(this)),
      m_ribbings(RevolutionsBox(this)),
      m_ribbing(new QComboBox(this)),
      m_package(new QComboBox(this)) {
    setWindowTitle(Translated(u"Select pattern"_qs));
    // Both lists need their entries before ReadOptions selects one by index.
    FillRibbingKindCombo(*m_ribbing, factoryId);
    FillRibbingSideCombo(*m_package);
    auto* advanced = new QPushButton(Translated(u"Advanced"_qs), this);
    // Push buttons in a dialog are auto-default, so without this Enter in one of the fields could
    // open the advanced sheet.
    advanced->setAutoDefault(false);

    auto* options = new QGridLayout;
    options->addWidget(m_pull, 0, 0);
    options->addWidget(m_colour, 0, 1);
    options->addWidget(m_frontFall, 1, 0);
    options->addWidget(m_backRevolution, 1, 1);
    auto* numbers = new QFormLayout;
    numbers->addRow(Translated(u"Rubbishs"_qs), m_rubbishs);
    numbers->addRow(Translated(u"Ribbings"_qs), m_ribbings);
    auto* ribbing = new QHBoxLayout;
    ribbing->addWidget(m_ribbing, 1);
    ribbing->addWidget(m_package, 1);
    numbers->addRow(Translated(u"Ribbing"_qs), ribbing);
    auto* lower = new QHBoxLayout;
    lower->addLayout(options);
    lower->addLayout(numbers);
    lower->addWidget(advanced, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Translated(u"Please select pattern by double click."_qs), this));
    layout->addWidget(m_picture, 1);
    layout->addLayout(lower);

    ReadOptions();
    connect(m_pull, &QCheckBox::toggled, this, &CSelectPatternDlg::UpdateControls);
    connect(m_ribbing, &QComboBox::currentIndexChanged, this, &CSelectPatternDlg::ApplyRibbingKind);
    connect(advanced, &QPushButton::clicked, this, [] { RunDatImportOptionSheet(); });
    connect(m_picture, &CDatPicture::CellDoubleClicked, this, &CSelectPatternDlg::PickPattern);
}

void CSelectPatternDlg::PickPattern(QPoint cell) {
    const std::optional<platform::Rect> pattern = FindPatternAt(m_dat, cell);
    if (!pattern) {
        prefsmith::Message(u"Please select pattern."_qs);
        return;
    }
    m_selection = *pattern;
    SaveOptions();
    accept();
}

void CSelectPatternDlg::ReadOptions() {
    const DatImportOptions options = DatImportOptions::Read();
    m_colour->setChecked(options.convertColour);
    m_pull->setChecked(options.pullBoard);
    m_frontFall->setChecked(options.frontFall);
    m_backRevolution->setChecked(options.backRevolution);
    m_rubbishs->setValue(options.rubbishs);
    m_ribbings->setValue(options.ribbings);
    m_ribbing->setCurrentIndex(options.ribbing);
    m_package->setCurrentIndex(options.package);
    // No signals are connected yet when the constructor calls ReadOptions, so the dependent
    // controls are brought into line by hand.
    UpdateControls();
    ApplyRibbingKind();
}

void CSelectPatternDlg::SaveOptions() const {
    // Starting from the stored options keeps the values of fields that have no control here, even
    // if they were changed while the dialog was open.
    DatImportOptions options = DatImportOptions::Read();
    options.convertColour = m_colour->isChecked();
    options.pullBoard = m_pull->isChecked();
    options.frontFall = m_frontFall->isChecked();
    options.backRevolution = m_backRevolution->isChecked();
    options.rubbishs = m_rubbishs->value();
    options.ribbings = m_ribbings->value();
    options.ribbing = m_ribbing->currentIndex();
    options.package = m_package->currentIndex();
    options.Save();
}

void CSelectPatternDlg::UpdateControls() {
    // The count is switched off but not cleared, so SaveOptions still stores its value while the
    // box is ticked.
    m_rubbishs->setEnabled(!m_pull->isChecked());
}

void CSelectPatternDlg::ApplyRibbingKind() {
    const bool sided = HasRibbingSide(m_ribbing->currentIndex());
    // Choosing a kind with a side afterwards does not bring the earlier side back: the list stays
    // on the empty side until the user picks another.
    if (!sided) {
        m_package->setCurrentIndex(tagCraftCxFields::kNoRibbingSide);
    }
    m_package->setEnabled(sided);
}

}  // namespace velmar
