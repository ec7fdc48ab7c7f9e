#pragma once

#include "flatmachine/commands/ShapeMarks.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmar {

// "Shape Setting": which codes the edge marks use and how many cells they
// take. It starts with the answers of the last confirmed run (settings group
// ShapeSetting) and stores all of them again on OK.
class CShapeSettingDlg final : public QDialog {
    Q_OBJECT

public:
    explicit CShapeSettingDlg(QWidget* parent = nullptr);

    using EditColumn = std::array<QLineEdit*, ShapeSettings::kMostNeedles>;

    QRadioButton& KindButton(ShapeCodeKind kind) const {
        return *m_kinds[static_cast<std::size_t>(kind)];
    }
    const EditColumn& NarrowingEdits() const { return m_narrowing; }
    const EditColumn& HideEdits() const { return m_hide; }
    const EditColumn& LeftCodeEdits() const { return m_leftCodes; }
    const EditColumn& RightCodeEdits() const { return m_rightCodes; }
    QLineEdit& ExtendingEdit() const { return *m_extending; }
    QPushButton& OkButton() const { return *m_ok; }

    // The answers: those stored, or those confirmed with OK.
    const ShapeSettings& Settings() const { return m_settings; }

    void accept() override;

private:
    void ShowData();
    void ReadData();
    // The custom codes can be edited only for the "Custom" kind.
    void EnableCustomCodes();

    ShapeSettings m_settings;
    std::array<QRadioButton*, 3> m_kinds{};
    EditColumn m_narrowing{};
    EditColumn m_hide{};
    EditColumn m_leftCodes{};
    EditColumn m_rightCodes{};
    QLineEdit* m_extending = nullptr;
    QPushButton* m_ok = nullptr;
};

// The settings group ShapeSetting as the dialog's answers.
ShapeSettings LoadShapeSettings();
void StoreShapeSettings(const ShapeSettings& settings);

}  // namespace velmar
