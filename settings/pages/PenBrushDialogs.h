#pragma once

#include "platform/support/Export.h"
#include "settings/pages/PageBindings.h"

#include <QStringView>
#include <QWidget>

#include <span>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QVBoxLayout;

namespace prefsmith {

class PropertyPage;

// What the pen and brush dialogs share: a style chosen from a radio group
// framed "Brush" whose last style is the custom one, its fill and blank
// counts, and an owner page marked modified on every change.
class VEK_EXPORT PenBrushDialog : public QWidget {
    Q_OBJECT

public:
    // Validates, then writes the dialog's keys; false after its message.
    virtual bool Apply() = 0;

    QButtonGroup& styles() const { return *m_styles; }
    QLineEdit& fill() const { return *m_fill; }
    QLineEdit& blank() const { return *m_blank; }

protected:
    PenBrushDialog(prefsmith::PropertyPage* owner, std::span<const QStringView> styleNames);

    // Marks the owner modified and reads the controls back.
    void OnChange();
    virtual void OnStyle() = 0;
    // Custom fill 1 to 8 and blank 0 to 8.
    prefsmith::Requirement customCounts() const;
    bool isCustom() const;

    prefsmith::PageBindings m_bindings;
    int m_style;
    int m_fillValue;
    int m_blankValue;
    // Below the style group.
    QVBoxLayout* m_options;

private:
    prefsmith::PropertyPage* m_owner;
    int m_customStyle;
    QButtonGroup* m_styles;
    QLineEdit* m_fill;
    QLineEdit* m_blank;
};

// The "Line" dialog of the pen and brush page: group PenBrushLine.
class VEK_EXPORT CPenBrushLineDlg : public PenBrushDialog {
    Q_OBJECT

public:
    explicit CPenBrushLineDlg(prefsmith::PropertyPage* owner = nullptr);

    bool Apply() override;
    // The shown dialog: translates its texts and takes the style's state.
    void OnInitDialog();
    // The pen size's spin: `step` up or down, kept within 1 to 32.
    void OnSpin(int step);
    void OnSizeOne();

    QLineEdit& size() const { return *m_size; }

private:
    void OnStyle() override;
    void takeSize(int size);

    int m_sizeValue;
    int m_transparency;
    QLineEdit* m_size;
};

// The "Rectangle" dialog of the pen and brush page: group PenBrushRect.
class VEK_EXPORT CPenBrushRectDlg : public PenBrushDialog {
    Q_OBJECT

public:
    explicit CPenBrushRectDlg(prefsmith::PropertyPage* owner = nullptr);

    bool Apply() override;
    void OnInitDialog();

    QCheckBox& isMesh() const { return *m_isMesh; }

private:
    void OnStyle() override;
    void OnIsMesh();
    void OnFillChange();

    int m_isMeshValue;
    int m_normalMesh;
    int m_transparency;
    int m_symmetryHorz;
    int m_symmetryVert;
    QCheckBox* m_isMesh;
};

}  // namespace prefsmith
