#pragma once

#include "app/dialogs/BackgroundImage.h"
#include "drawing/dialogs/TranslatedDialog.h"

#include <QImage>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;

namespace sketchkit {
class CColourPicker;
}  // namespace sketchkit

namespace tarvex {

// The preview of "Background Image": the picture from its top-left corner,
// brightened, the rest in the button face; "No image to display" without one.
class BackgroundPreview : public QWidget {
    Q_OBJECT

public:
    explicit BackgroundPreview(QWidget* parent = nullptr);

    void SetPicture(std::optional<QImage> picture);
    void SetBrightness(int percent);
    bool HasPicture() const { return m_picture.has_value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QImage> m_picture;
    int m_brightness = kLeastBrightness;
};

// "Background Image", modal: the Image look's picture (the program's own or a
// BMP file), its brightness and the colour of the texts drawn over it. OK
// makes them the look's values and stores them; Cancel changes nothing.
class CBackgndImageDlg : public sketchkit::TranslatedDialog {
    Q_OBJECT

public:
    explicit CBackgndImageDlg(QWidget* parent = nullptr);

    // The choice as the controls show it.
    ImageLookValues Choice() const;

    void accept() override;

private:
    void OnSourceChanged();
    void OnSelectFile();
    void OnBrightnessChanged(int brightness);
    void LoadPreview();

    QRadioButton* m_internal;
    QRadioButton* m_fromFile;
    QLineEdit* m_path;
    QPushButton* m_select;
    BackgroundPreview* m_preview;
    QSlider* m_brightness;
    QLabel* m_brightnessText;
    sketchkit::CColourPicker* m_textColour;
};

}  // namespace tarvex
