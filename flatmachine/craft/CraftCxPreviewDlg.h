#pragma once

#include <QDialog>
#include <QImage>

#include <utility>

class QLabel;
class QSlider;

namespace velmar {

class CDlgView;

// "Preview": the drawn cells of a generated knit canvas, each stitch in the
// proportions of the craft bill's densities, magnified by a slider from 1X up
// to the largest zoom the screen allows. Closes with its close box or Esc.
class CCraftCxPreviewDlg final : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMostZoom = 32;

    // The densities as the craft bill shows them: revolutions and needles
    // per length.
    CCraftCxPreviewDlg(const QImage& picture, double densityVert, double densityHorz,
                       QWidget* parent = nullptr);

    // 25.4 × dpi / density horz, truncated, and never above 32 (also for no
    // density).
    static int LargestZoom(int dpi, double densityHorz);
    // The height and width of a stitch in proportion: a density counts cells
    // per length, so a cell's size is its inverse; a revolution has two rows.
    // A square cell without both densities.
    static std::pair<int, int> CellSize(double densityVert, double densityHorz);

    CDlgView& View() const { return *m_view; }
    QSlider& Slider() const { return *m_slider; }
    QLabel& ZoomLabel() const { return *m_zoomLabel; }

private:
    void OnZoom(int zoom);

    CDlgView* m_view;
    QSlider* m_slider;
    QLabel* m_zoomLabel;
};

}  // namespace velmar
