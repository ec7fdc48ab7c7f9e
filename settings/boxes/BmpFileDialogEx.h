#pragma once

#include "platform/presenter/MessagePresenter.h"
#include "platform/support/Export.h"

#include <QFileDialog>
#include <QImage>
#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;

namespace prefsmith {

// The area of the preview panel that shows the picture: stretched over the
// area's full width when it is wider than high, else over its full height,
// keeping its proportions and centred across.
class VEK_EXPORT PreviewArea : public QWidget {
public:
    explicit PreviewArea(QWidget* parent = nullptr);

    void SetPicture(const QImage& picture);
    const QImage& GetPicture() const { return m_picture; }
    // Where a picture of `size` is drawn in `area`.
    static QRect PictureRect(QSize size, const QRect& area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_picture;
};

// The open dialog with a preview panel on its right: while the user moves
// through the files, the panel shows what `preview` gives for the selected
// one with its width, height, colour depth and the file's size. The panel
// can be switched off with "Show Preview", which every dialog of the run
// remembers. It returns what a plain open dialog returns.
class VEK_EXPORT CBmpFileDialogEx : public QFileDialog {
    Q_OBJECT

public:
    using Preview = std::function<platform::FilePreview(const QString& path)>;

    CBmpFileDialogEx(QWidget* parent, const QString& caption, const QString& folder,
                     Preview preview);

    // The remembered "Show Preview" state: on when the program starts.
    static bool ShowsPreview() { return s_bShowPreview; }
    static void SetShowsPreview(bool shown) { s_bShowPreview = shown; }

    // Shows the preview of `path`, or nothing while the preview is off.
    void OnSelChange(const QString& path);
    void OnShowPreview(bool checked);

    const QImage& GetPreviewPicture() const;
    // The width, height, colour and size lines.
    QStringList GetLines() const;

    // The colour line's text for a picture of `depth` bits per pixel.
    static QString ColourLine(int depth, std::uint32_t colours);
    // The size line's text for a file; empty when it cannot be opened.
    static QString SizeLine(const QString& path);

private:
    void ClearPreview();

    static bool s_bShowPreview;

    Preview m_preview;
    QString m_strSelected;
    PreviewArea* m_area;
    QCheckBox* m_show;
    QLabel* m_lines[4];
};

}  // namespace prefsmith
