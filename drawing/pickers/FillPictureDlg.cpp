/*
 * Edits a picture fill: which file it uses and how the picture covers the area. A chosen file is
 * decoded as a test before the dialog's fill is touched; then the path is stored and the layout
 * applied, which also makes the fill a picture fill. Picking another layout takes only that last
 * step. The sample reads the path from the dialog and the layout from the combo box, and keeps the
 * decoded picture in a cache between repaints.
 */
#include "drawing/pickers/FillPictureDlg.h"

#include "drawing/pickers/EffectDlg.h"
#include "platform/presenter/MessagePresenter.h"
#include "settings/boxes/Message.h"
#include "settings/pages/PageBindings.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace sketchkit {
namespace {

// The position in the list is the layout number, so the order must match the wrap modes 0 to 3,
// kCentredLayout and kStretchedLayout.
const QStringList kLayouts = {u"Tile"_qs,
                              u"Flip Horizontally"_qs,
                              u"Flip Vertically"_qs,
                              u"Flip Horizontally and Vertically "_qs,
                              u"Center"_qs,
                              u"Stretch"_qs};

const QString kPictureFilter =
    u"JPEG (*.jpg *.jpeg)\n"
    u"Windows Bitmap (*.bmp)\n"
    u"Graphics Interchange Format (*.gif)\n"
    u"Exchangeable Image File (*.Exif)\n"
    u"Tag Image File Format (*.tiff)\n"
    u"Windows Metafile (*.wmf)\n"
    u"Portable Network Graphics (*.png)\n"
    u"All Files (*)"_qs;

// Where `picture` starts on one axis of `area`: centred when it is smaller,
// at the edge otherwise.
int centredStart(int areaStart, int areaLength, int pictureLength) {
    // With an area of 100 starting at 10, a picture of 40 starts at 10 + 30 = 40; one of 150 would
    // give -25, which is raised to 0, so it starts at 10.
    return areaStart + std::max(0, (areaLength - pictureLength) / 2);
}

}  // namespace

int PictureLayoutOf(const FillDescription& fill) {
    // The stretch flag wins over the wrap mode: stretch 1 with wrap mode 2 is layout 5.
    return fill.stretch != 0 ? kStretchedLayout : fill.wrapMode;
}

void ApplyPictureLayout(int layout, FillDescription& fill) {
    fill.fillKind = kPictureFill;
    if (layout == kStretchedLayout) {
        // The wrap mode is kept, as PictureLayoutOf ignores it while the flag is set.
        fill.stretch = 1;
    } else if (layout >= 0 && layout <= kCentredLayout) {
        fill.wrapMode = layout;
        fill.stretch = 0;
    }
}

CFillPictureDlg::CFillPictureDlg(CEffectDlg& dialog, QWidget* parent)
    : QWidget(parent),
      m_dialog(dialog),
      m_layout(new QComboBox(this)),
      m_sample(new CSampleButton(*this, this)),
      m_fileName(new QLabel(this)) {
    m_layout->setObjectName(u"layout"_qs);
    m_sample->setObjectName(u"sample"_qs);
    // Disabled, so the button takes no clicks and serves only as a display.
    m_sample->setEnabled(false);
    m_sample->setMinimumSize(160, 100);
    m_fileName->setObjectName(u"fileName"_qs);
    m_fileName->setAlignment(Qt::AlignCenter);
    m_fileName->setWordWrap(true);
    auto* select = new QPushButton(u"Select Picture..."_qs, this);
    select->setObjectName(u"selectPicture"_qs);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Picture:"_qs, this));
    layout->addWidget(m_sample, 1);
    layout->addWidget(m_fileName);
    layout->addWidget(select, 0, Qt::AlignHCenter);
    layout->addWidget(m_layout, 0, Qt::AlignHCenter);
    prefsmith::fillTranslated(*m_layout, kLayouts);
    connect(select, &QPushButton::clicked, this, &CFillPictureDlg::OnSelectPicture);
    OnInitDialog();
    // activated is emitted for the user's choice only, not for setCurrentIndex, so showing a
    // layout never turns the fill into a picture fill.
    connect(m_layout, &QComboBox::activated, this, &CFillPictureDlg::ApplyLayout);
}

void CFillPictureDlg::OnInitDialog() {
    const FillDescription& fill = m_dialog.m_fill;
    if (!fill.pictureFile.isEmpty()) {
        m_fileName->setText(fill.pictureFile);
    }
    const int layout = PictureLayoutOf(fill);
    // A wrap mode outside the list selects nothing, and PaintSample then paints nothing.
    m_layout->setCurrentIndex(layout >= 0 && layout < m_layout->count() ? layout : -1);
}

void CFillPictureDlg::OnSelectPicture() {
    const QString path =
        platform::presentFileDialog({platform::FileDialogKind::Open, kPictureFilter, u"gif"_qs});
    if (!path.isEmpty()) {
        ChoosePicture(path);
    }
}

void CFillPictureDlg::ChoosePicture(const QString& path) {
    m_strPath = path;
    // Tested before the fill changes, so a refused file leaves the earlier picture, name and
    // layout in place. Pictures over the pixel limit are refused here as well. The decoded image
    // is dropped; the sample's cache loads its own.
    if (LoadFillPicture(path).isNull()) {
        prefsmith::Message(u"Not valid image file!"_qs, {}, prefsmith::MB_OK);
        m_strPath.clear();
        return;
    }
    // The path must be in the fill before the sample repaints, since PaintSample looks the picture
    // up by it.
    m_dialog.m_fill.pictureFile = path;
    m_fileName->setText(path);
    ApplyLayout();
}

void CFillPictureDlg::ApplyLayout() {
    ApplyPictureLayout(m_layout->currentIndex(), m_dialog.m_fill);
    m_sample->update();
}

void CFillPictureDlg::PaintSample(QPainter& painter, const QRect& area) const {
    const int layout = m_layout->currentIndex();
    if (layout < 0) {
        return;
    }
    const QImage& picture = m_picture.picture(m_dialog.m_fill.pictureFile);
    if (picture.isNull()) {
        return;
    }
    if (layout == kCentredLayout) {
        // Drawn here at its own size instead of through PaintFill. The clip cuts off a picture
        // larger than the area, and restore keeps that clip from affecting later painting.
        painter.save();
        painter.setClipRect(area);
        painter.drawImage(QPoint(centredStart(area.left(), area.width(), picture.width()),
                                 centredStart(area.top(), area.height(), picture.height())),
                          picture);
        painter.restore();
        return;
    }
    // A copy, because painting must not alter the dialog's fill, which may still be of another
    // kind.
    FillDescription shown = m_dialog.m_fill;
    shown.fillKind = kPictureFill;
    ApplyPictureLayout(layout, shown);
    PaintFill(painter, area, shown, {}, picture);
}

}  // namespace sketchkit
