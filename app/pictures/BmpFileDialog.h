#pragma once

#include "app/pictures/LevelConversion.h"

#include <QDialog>
#include <QImage>
#include <QList>
#include <QRgb>

#include <array>

class QDialogButtonBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabBar;
class QTreeWidget;

namespace stitchbed {
class CStitchbedType;
}

namespace tarvex {

class PicturePreview;

// The dialog in which the designer picks a picture file to paste into the
// pattern: the file list on the "Existing" tab, the recent picture files on
// the "Recent" tab, a preview of the picture as it would be pasted, and the
// level conversion that turns a direct-colour picture into an 8-bit picture
// of two to seven level numbers. For the flat machine, 8-bit pictures of the
// "Shima Bitmap Files" type have their colour numbers translated. The caller
// copies what it needs of the results before the dialog goes.
class CBmpFileDialog : public QDialog {
    Q_OBJECT

public:
    // `palette` colours the 8-bit pictures; `machine` is not owned.
    CBmpFileDialog(stitchbed::CStitchbedType* machine, const QList<QRgb>& palette,
                   QWidget* parent = nullptr);
    ~CBmpFileDialog() override;

    // 0 when the dialog ended on the Existing tab, 1 on the Recent tab.
    int GetSourceTab() const { return m_nSourceTab; }
    const QString& GetPathName() const { return m_strPathName; }
    const QString& GetRecentPath() const { return m_strRecentPath; }
    // The path of the tab the dialog ended on.
    const QString& GetChosenPath() const;
    // The converted picture when there is one, else the loaded one.
    const QImage& GetPicture() const;
    const QImage& GetSourceImage() const { return m_pSourceImage; }
    const QImage& GetConvertedImage() const { return m_pConvertedImage; }
    int GetLevelMode() const { return m_nLevelMode; }
    LevelSliders GetSliders() const;
    void SetSliders(const LevelSliders& sliders);
    // The file types offered, in order.
    QStringList GetFileTypes() const;

    // Loads the Existing tab's selection; the Shima translation applies
    // while that type is chosen.
    void OnFileNameChange(const QString& path);
    // The Recent tab's selected item; with none, OK is disabled.
    void LoadRecentSelection();
    // Ends the dialog with the Recent tab's selected item; nothing without.
    void ChooseRecentFile();
    void ApplyActiveTab(int tab);
    // A level button: mode 1 to 6 for two to seven levels.
    void OnLevels(int mode);
    // The current mode again, after a slider or a size changed.
    void ReapplyLevelMode();
    // The size fields, as the user would type them.
    void SetNewSize(const QString& width, const QString& height);

    // The texts of the size and colour lines.
    QString GetSizeLine() const;
    QString GetColourLine() const;
    bool LevelControlsEnabled() const;
    bool OkEnabled() const;

    void accept() override;

private:
    void buildLevelControls(QWidget& band);
    void buildRecentList();
    // The pictures of `path` of either tab; the Shima translation applies
    // only to the Existing tab's.
    void loadSelection(const QString& path, bool fromRecent);
    // Shows `picture` as the new source, or none.
    void takeSource(QImage picture, bool enableOk);
    // Reads `path` into a picture: a BMP file as it is, other pictures as
    // direct colour.
    QImage loadPicture(const QString& path, bool fromRecent) const;
    bool shimaTypeChosen() const;
    void convertToLevels(const LevelThresholds& thresholds);
    void updateControls();
    void setOkEnabled(bool enabled);
    QString recentItemPath() const;

    stitchbed::CStitchbedType* m_pMachine;
    QList<QRgb> m_canvasPalette;
    int m_nLevelMode = 0;
    int m_nSourceTab = 0;
    QString m_strPathName;
    QString m_strRecentPath;
    QImage m_pSourceImage;
    QImage m_pConvertedImage;

    QTabBar* m_tabs;
    QStackedWidget* m_pages;
    QFileDialog* m_files;
    QTreeWidget* m_recent;
    PicturePreview* m_preview;
    QLabel* m_sizeLine;
    QLabel* m_colourLine;
    std::array<QPushButton*, kLevelModes> m_levelButtons{};
    std::array<QSlider*, 3> m_sliders{};
    QLineEdit* m_newWidth = nullptr;
    QLineEdit* m_newHeight = nullptr;
    QDialogButtonBox* m_buttons;
};

}  // namespace tarvex
