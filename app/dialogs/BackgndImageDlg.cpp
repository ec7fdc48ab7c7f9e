/*
 * Lets the user choose the picture behind the control bars, its brightness and the text colour,
 * with a live preview. The constructor loads the stored choice into the controls before it
 * connects their signals, then calls OnSourceChanged() once to set the enabled states and the
 * first preview. After that each change goes from a control through its slot to the preview
 * widget. Nothing is stored until accept() has checked that a chosen file loads; cancelling leaves
 * the stored choice as it was.
 */
#include "app/dialogs/BackgndImageDlg.h"

#include "app/dialogs/DialogButton.h"

#include "drawing/pickers/ColourPicker.h"
#include "drawing/pickers/ColourTable.h"
#include "language/LanguageHelper.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

namespace tarvex {
namespace {

constexpr int kPickerId = 1121;

// The picker's automatic entry and the stored automatic colour.
std::uint32_t PickerColour(std::uint32_t stored) {
    return stored == kAutomaticTextColour ? sketchkit::kAutomaticColour : stored;
}

// The inverse of PickerColour(): an automatic colour that is loaded and saved again stays
// automatic, and other colours pass through unchanged.
std::uint32_t StoredColour(std::uint32_t picked) {
    return picked == sketchkit::kAutomaticColour ? kAutomaticTextColour : picked;
}

}  // namespace

BackgroundPreview::BackgroundPreview(QWidget* parent) : QWidget(parent) {
    setObjectName(u"preview"_qs);
    setFixedSize(156, 164);
}

// An empty optional is a valid state: the widget then paints a message in place of the picture.
void BackgroundPreview::SetPicture(std::optional<QImage> picture) {
    m_picture = std::move(picture);
    update();
}

void BackgroundPreview::SetBrightness(int percent) {
    m_brightness = percent;
    update();
}

void BackgroundPreview::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);
    painter.setPen(palette().color(QPalette::Mid));
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, hence the -1
    // to keep the right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.fillRect(inside, palette().color(QPalette::Button));
    if (!m_picture) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(inside, Qt::AlignCenter | Qt::TextSingleLine,
                         CLanguageHelper::GetLangString(u"No image to display"_qs));
        return;
    }
    // Brightness is applied to the stored picture at each paint and m_picture itself stays
    // unchanged, so moving the slider back and forth does not add up.
    painter.drawImage(PreviewPictureRect(m_picture->size(), inside),
                      Brightened(*m_picture, m_brightness));
}

CBackgndImageDlg::CBackgndImageDlg(QWidget* parent)
    : TranslatedDialog(parent, Placement::AsItIs),
      m_internal(new QRadioButton(u"Internal"_qs)),
      m_fromFile(new QRadioButton(u"From File"_qs)),
      m_path(new QLineEdit),
      m_select(NewDialogButton(u"Select"_qs, u"select"_qs)),
      m_preview(new BackgroundPreview),
      m_brightness(new QSlider(Qt::Horizontal)),
      m_brightnessText(new QLabel),
      m_textColour(sketchkit::NewTablePicker(kPickerId, u"textColour"_qs)) {
    setWindowTitle(u"Background Image"_qs);
    setModal(true);
    m_internal->setObjectName(u"internal"_qs);
    m_fromFile->setObjectName(u"fromFile"_qs);
    m_path->setObjectName(u"path"_qs);
    m_brightness->setObjectName(u"brightness"_qs);
    m_brightnessText->setObjectName(u"brightnessText"_qs);
    // The range has to be set before the stored value, because a slider limits a value to the
    // range it has at that moment.
    m_brightness->setRange(kLeastBrightness, kMostBrightness);
    m_brightness->setTickPosition(QSlider::TicksBelow);
    m_brightness->setTickInterval(20);
    m_textColour->setText(u"Text Color"_qs);
    m_textColour->m_strDefaultText = u"Default"_qs;
    auto* sources = new QButtonGroup(this);
    sources->addButton(m_internal);
    sources->addButton(m_fromFile);

    const ImageLookValues stored = LoadBackgroundImageChoice();
    // No signal is connected yet, so filling in the controls does not load the preview several
    // times over.
    m_path->setText(stored.picturePath);
    (stored.internalPicture ? m_internal : m_fromFile)->setChecked(true);
    m_brightness->setValue(stored.brightness);
    m_brightnessText->setText(QString::number(stored.brightness));
    m_preview->SetBrightness(stored.brightness);
    m_textColour->SetCurrentColour(PickerColour(stored.textColour));

    QPushButton* ok = NewDialogButton(u"OK"_qs, u"ok"_qs);
    QPushButton* cancel = NewDialogButton(u"Cancel"_qs, u"cancel"_qs);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CBackgndImageDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CBackgndImageDlg::reject);
    // The group is exclusive, so a switch in either direction toggles this button, and one
    // connection is enough for both.
    connect(m_internal, &QRadioButton::toggled, this, &CBackgndImageDlg::OnSourceChanged);
    connect(m_select, &QPushButton::clicked, this, &CBackgndImageDlg::OnSelectFile);
    // The preview follows each edit, so a path that is only half typed shows the message until it
    // names a picture that loads.
    connect(m_path, &QLineEdit::textChanged, this, &CBackgndImageDlg::LoadPreview);
    connect(m_brightness, &QSlider::valueChanged, this, &CBackgndImageDlg::OnBrightnessChanged);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(u"Choose control bars background  image:"_qs), 0, 0, 1, 4);
    layout->addWidget(m_internal, 1, 0);
    layout->addWidget(m_fromFile, 2, 0);
    layout->addWidget(m_path, 2, 1, 1, 2);
    layout->addWidget(m_select, 2, 3);
    layout->addWidget(new QLabel(u"Preview"_qs), 3, 0);
    // The preview spans rows 4 to 8, beside the brightness and colour controls; another row among
    // those needs a longer span.
    layout->addWidget(m_preview, 4, 0, 5, 1);
    layout->addWidget(new QLabel(u"Brightness (%)"_qs), 4, 1, 1, 3);
    layout->addWidget(m_brightness, 5, 1, 1, 3);
    layout->addWidget(m_brightnessText, 6, 1);
    layout->addWidget(new QLabel(u"Text color"_qs), 7, 1, 1, 3);
    layout->addWidget(m_textColour, 8, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 9, 0, 1, 4);
    OnSourceChanged();
}

// The path is included even when the internal picture is chosen.
ImageLookValues CBackgndImageDlg::Choice() const {
    return {.picturePath = m_path->text(),
            .internalPicture = m_internal->isChecked(),
            .brightness = m_brightness->value(),
            .textColour = StoredColour(m_textColour->GetCurrentColour())};
}

void CBackgndImageDlg::OnSourceChanged() {
    const bool fromFile = m_fromFile->isChecked();
    m_path->setEnabled(fromFile);
    m_select->setEnabled(fromFile);
    if (fromFile) {
        m_path->setFocus();
    }
    LoadPreview();
}

void CBackgndImageDlg::OnSelectFile() {
    const QString chosen =
        platform::presentFileDialog({.kind = platform::FileDialogKind::Open,
                                     .filter = u"Bitmap Files (*.bmp)\nAll Files (*)"_qs,
                                     .defaultSuffix = u"bmp"_qs,
                                     .proposedName = m_path->text()});
    // An empty result leaves the current path and preview as they are.
    if (!chosen.isEmpty()) {
        // Setting the text triggers LoadPreview() through textChanged, so no call is needed here.
        m_path->setText(chosen);
    }
}

void CBackgndImageDlg::OnBrightnessChanged(int brightness) {
    m_brightnessText->setText(QString::number(brightness));
    m_preview->SetBrightness(brightness);
}

void CBackgndImageDlg::LoadPreview() {
    m_preview->SetPicture(m_fromFile->isChecked() ? LoadBitmapPicture(m_path->text())
                                                  : InternalBackgroundPicture());
}

void CBackgndImageDlg::accept() {
    // The file is loaded again here rather than taken from the preview, so it is checked as it is
    // at this moment. The internal picture needs no check, whatever the path field holds.
    if (m_fromFile->isChecked() && !LoadBitmapPicture(m_path->text())) {
        // The one text of the dialog that stays as it is in every language.
        const QString cannotLoad = u"Can not load bitmap"_qs;
        prefsmith::Message(cannotLoad);
        // The dialog stays open with the path ready to be corrected, and nothing has been stored.
        m_path->setFocus();
        return;
    }
    StoreBackgroundImageChoice(Choice());
    TranslatedDialog::accept();
}

}  // namespace tarvex
