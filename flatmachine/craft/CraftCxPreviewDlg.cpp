/*
 * Shows a picture of knitted cells in a dialog, with a slider that magnifies it. The two static
 * calculations turn the densities into a zoom limit and a cell shape, which the constructor gives
 * to the view once. After that each slider move goes through OnZoom, which keeps the view and the
 * label in step.
 */
#include "flatmachine/craft/CraftCxPreviewDlg.h"

#include "flatmachine/dialogs/DlgView.h"
#include "settings/boxes/Message.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace velmar {
namespace {

constexpr double kMillimetresPerInch = 25.4;
// Densities have two decimals; their cell sizes keep them.
constexpr double kCellScale = 100.0;
const QSize kViewSize{480, 360};

QString zoomText(int zoom) {
    return u"%1X"_qs.arg(zoom);
}

}  // namespace

int CCraftCxPreviewDlg::LargestZoom(int dpi, double densityHorz) {
    if (densityHorz <= 0.0)
        return kMostZoom;
    const double zoom = kMillimetresPerInch * dpi / densityHorz;
    // Compared as a double, so a tiny density cannot overflow the cast. At 96 dpi a density of 100
    // gives 24.384, so 24, while 50 gives 48.768 and is held at 32.
    return zoom > kMostZoom ? kMostZoom : static_cast<int>(zoom);
}

std::pair<int, int> CCraftCxPreviewDlg::CellSize(double densityVert, double densityHorz) {
    const double rowDensity = 2.0 * densityVert;
    if (rowDensity <= 0.0 || densityHorz <= 0.0)
        return {1, 1};
    // height : width = (1 / rows per length) : (1 / needles per length)
    const auto scaled = [](double density) {
        return std::max(1, static_cast<int>(std::lround(density * kCellScale)));
    };
    // Each size uses the other direction's density, which keeps the ratio without dividing.
    // Densities of 5 vertical and 7 horizontal mean 10 rows to 7 needles, so a cell 700 high and
    // 1000 wide.
    return {scaled(densityHorz), scaled(rowDensity)};
}

CCraftCxPreviewDlg::CCraftCxPreviewDlg(const QImage& picture, double densityVert,
                                       double densityHorz, QWidget* parent)
    : QDialog(parent),
      m_view(new CDlgView(this)),
      m_slider(new QSlider(Qt::Horizontal, this)),
      m_zoomLabel(new QLabel(zoomText(1), this)) {
    setWindowTitle(u"Preview"_qs);
    const int largest = LargestZoom(logicalDpiX(), densityHorz);
    const auto [cellHeight, cellWidth] = CellSize(densityVert, densityHorz);
    m_view->SetPreview(picture, cellHeight, cellWidth, 1, largest);
    m_view->setMinimumSize(kViewSize);
    m_slider->setRange(1, largest);
    m_slider->setValue(1);
    // Connected after the range and value are set, so setting up the slider does not call OnZoom.
    connect(m_slider, &QSlider::valueChanged, this, &CCraftCxPreviewDlg::OnZoom);
    m_zoomLabel->setMinimumWidth(fontMetrics().horizontalAdvance(zoomText(kMostZoom)));
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(m_slider, 1);
    zoom->addWidget(m_zoomLabel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    layout->addLayout(zoom);
    prefsmith::SetWindowCaption(this);
}

void CCraftCxPreviewDlg::OnZoom(int zoom) {
    m_view->SetZoom(static_cast<float>(zoom));
    m_zoomLabel->setText(zoomText(zoom));
}

}  // namespace velmar
