/*
 * Adds a preview column to Qt's file dialog. A change of the current file reaches OnSelChange,
 * which asks the preview function passed in for a picture and hands it to the PreviewArea and the
 * four labels. The check box reaches OnShowPreview, which sets the flag shared by the dialogs and
 * then either repeats the last selection or empties the panel.
 */
#include "settings/boxes/BmpFileDialogEx.h"

#include "language/LanguageHelper.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace prefsmith {

namespace {

constexpr int kAreaWidth = 192;
constexpr int kAreaHeight = 226;
constexpr int kKilobyte = 1024;

// The text is translated with its placeholder still in it, and the number is filled in afterwards.
QString withNumber(const char16_t* text, qint64 number) {
    return FillNumbers(Translated(text), {number});
}

}  // namespace

bool CBmpFileDialogEx::s_bShowPreview = true;

PreviewArea::PreviewArea(QWidget* parent) : QWidget(parent) {
    setFixedSize(kAreaWidth, kAreaHeight);
}

void PreviewArea::SetPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

// The longer side fills the area and the other is scaled by the picture's ratio. In the 190 by 224
// area at (1, 1), a 400 by 200 picture gets the height 95 and the top 1 + (224 - 95) / 2 = 65; a
// 100 by 200 one gets the width 112 and the left 1 + (190 - 112) / 2 = 40. A size of 0 by 0 skips
// both divisions and gives back the whole area.
QRect PreviewArea::PictureRect(QSize size, const QRect& area) {
    QRect placed = area;
    if (size.width() > size.height()) {
        const float ratio = static_cast<float>(size.height()) / static_cast<float>(size.width());
        const int height = static_cast<int>(static_cast<float>(area.width()) * ratio);
        placed.setHeight(height);
        placed.moveTop(area.top() + (area.height() - height) / 2);
    } else if (size.height() > 0) {
        const float ratio = static_cast<float>(size.width()) / static_cast<float>(size.height());
        const int width = static_cast<int>(static_cast<float>(area.height()) * ratio);
        placed.setWidth(width);
        placed.moveLeft(area.left() + (area.width() - width) / 2);
    }
    return placed;
}

void PreviewArea::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().dark().color());
    // The outline reaches one pixel past the rectangle's width and height, so it is drawn one
    // smaller to stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!m_picture.isNull()) {
        // One pixel less on each side leaves the frame visible around the picture.
        const QRect inside = rect().adjusted(1, 1, -1, -1);
        painter.drawImage(PictureRect(m_picture.size(), inside), m_picture);
    }
}

CBmpFileDialogEx::CBmpFileDialogEx(QWidget* parent, const QString& caption, const QString& folder,
                                   Preview preview)
    : QFileDialog(parent, caption, folder),
      m_preview(std::move(preview)),
      m_area(new PreviewArea),
      m_show(new QCheckBox(Translated(u"Show Preview"))) {
    // The panel lives in the dialog's own layout, which the platform's
    // dialogs do not have.
    setOption(QFileDialog::DontUseNativeDialog);
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(Translated(u"Preview")));
    column->addWidget(m_area);
    column->addWidget(m_show);
    for (QLabel*& line : m_lines) {
        line = new QLabel;
        column->addWidget(line);
    }
    column->addStretch();
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(panel, 0, grid->columnCount(), grid->rowCount(), 1);
    }
    // Set before the signal is connected, so that the initial state does not run OnShowPreview.
    m_show->setChecked(s_bShowPreview);
    connect(m_show, &QCheckBox::toggled, this, &CBmpFileDialogEx::OnShowPreview);
    connect(this, &QFileDialog::currentChanged, this, &CBmpFileDialogEx::OnSelChange);
}

void CBmpFileDialogEx::OnSelChange(const QString& path) {
    // Kept even while the preview is off, so that switching it on can show the file selected
    // meanwhile.
    m_strSelected = path;
    if (!s_bShowPreview) {
        m_area->SetPicture({});
        return;
    }
    // A path of four characters or fewer, or a dialog without a preview function, counts as having
    // no picture.
    const platform::FilePreview shown =
        path.size() > 4 && m_preview ? m_preview(path) : platform::FilePreview{};
    if (shown.picture.isNull()) {
        ClearPreview();
        return;
    }
    m_area->SetPicture(shown.picture);
    // A dimension of 0 in the preview means it was not given, and the picture's own is shown.
    const qint64 width = shown.width != 0 ? qint64{shown.width} : shown.picture.width();
    const qint64 height = shown.height != 0 ? qint64{shown.height} : shown.picture.height();
    m_lines[0]->setText(withNumber(u"Width: %d pixels", width));
    m_lines[1]->setText(withNumber(u"Height: %d pixels", height));
    m_lines[2]->setText(ColourLine(shown.picture.depth(), shown.colours));
    m_lines[3]->setText(SizeLine(path));
}

void CBmpFileDialogEx::OnShowPreview(bool checked) {
    s_bShowPreview = checked;
    // When this is called by code and not by a click, setChecked would emit toggled and enter this
    // method again.
    const QSignalBlocker quiet(m_show);
    m_show->setChecked(checked);
    if (checked) {
        OnSelChange(m_strSelected);
    } else {
        ClearPreview();
    }
}

void CBmpFileDialogEx::ClearPreview() {
    m_area->SetPicture({});
    for (QLabel* line : m_lines) {
        line->clear();
    }
}

const QImage& CBmpFileDialogEx::GetPreviewPicture() const {
    return m_area->GetPicture();
}

QStringList CBmpFileDialogEx::GetLines() const {
    QStringList lines;
    for (const QLabel* line : m_lines) {
        lines << line->text();
    }
    return lines;
}

// A given colour count wins over the depth. Without one, depths up to 8 are told as a number of
// colours, so 8 gives 1 << 8 = 256, and 16, 24 and 32 as bits; another depth leaves the line
// empty.
QString CBmpFileDialogEx::ColourLine(int depth, std::uint32_t colours) {
    if (colours != 0) {
        return withNumber(u"Color: %dcolors", colours);
    }
    switch (depth) {
        case 1:
        case 4:
        case 8:
            return withNumber(u"Color: %dcolors", qint64{1} << depth);
        case 16:
        case 24:
        case 32:
            return withNumber(u"Color: %dbits", depth);
        default:
            return {};
    }
}

QString CBmpFileDialogEx::SizeLine(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Rounds up to whole kilobytes: 1 and 1024 bytes give 1, 1025 bytes give 2, and an empty file
    // gives 0.
    return withNumber(u"Size: %ld Kb", (file.size() + kKilobyte - 1) / kKilobyte);
}

}  // namespace prefsmith
