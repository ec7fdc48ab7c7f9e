#pragma once

#include "drawing/dialogs/ShadowOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

#include <QImage>
#include <QString>

#include <array>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLineEdit;
class QMenu;

namespace sketchkit {

class CNetworkView;

// "Shadow Setting": up to five base colours, each with its shadow colour and
// an override colour, and how the shadow is shaped. A direction button both
// chooses the direction and closes the dialog with OK (after storing the
// options); Enter stores them and closes with no direction; Cancel writes
// nothing. "Scheme" exports and imports .SHS files. The first dialog of a
// process starts from cleared values, every later one from the settings.
class VEK_EXPORT CShadowDlg : public ToolDialog {
    Q_OBJECT

public:
    static constexpr int kDirections = 8;

    explicit CShadowDlg(CNetworkView& owner);

    // What the tool reads after OK: 0 for none, 1 to 8 from up-left, row by
    // row, to down-right.
    int m_nDirection = 0;
    ShadowOptions m_options;

    void LoadSettings();
    void StoreSettings();
    // Unlike the other tool dialogs, Cancel keeps what the fields show: the
    // tool only draws nothing.
    void reject() override;

protected:
    void OnInitDialog() override;
    bool Apply() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RowControls {
        QCheckBox* shadow;
        QLineEdit* base;
        QAbstractButton* baseButton;
        QLineEdit* shadowColor;
        QAbstractButton* shadowButton;
        QCheckBox* override;
        QLineEdit* overrideColor;
        QAbstractButton* overrideButton;
    };

    QLayout* newParameters();
    QLayout* newRows();
    QLayout* newDirections();
    QLayout* newButtons();
    QAbstractButton* newColorButton(QLineEdit* edit);
    void bindRow(int row);

    // Reads the controls into m_options.
    void ReadControls();
    void ShowFields();
    void OnTypeRule();
    void OnRowRule(int row);
    void OnOverrideRule(int row);
    void OnDirection(int direction);
    void OnClear();
    void OnImport();
    void OnExport();
    void ApplyAllRules();

    std::vector<QImage> m_tipIcons;
    QString m_strFilePath;
    QMenu* m_schemeMenu = nullptr;
    QComboBox* m_needles;
    QComboBox* m_interval;
    QComboBox* m_type;
    QLineEdit* m_intervalRow;
    std::array<RowControls, ShadowOptions::kRows> m_rowControls{};
};

}  // namespace sketchkit
