#pragma once

#include "drawing/dialogs/FillOptions.h"
#include "drawing/dialogs/ToolDialog.h"
#include "platform/support/Export.h"

#include <QImage>

#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;

namespace sketchkit {

class CNetworkView;

// "Fill": what a fill takes in, and the border colour it may stop at, shown
// with its colour's tip icon from the owner view.
class VEK_EXPORT CFillDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CFillDlg(CNetworkView& owner);

protected:
    void OnInitDialog() override;
    bool Apply() override;

private:
    // The colour and its icon are open only with "Enable Border Color".
    void OnEnableBorderColor();
    void OnBorderColorChange();

    FillOptions m_options;
    std::vector<QImage> m_tipIcons;
    QCheckBox* m_enableBorderColor;
    QLineEdit* m_borderColor;
    QAbstractButton* m_icon;
};

// "Fill Copy": where the copy goes, and what it takes in.
class VEK_EXPORT CFillCopyDlg : public UncheckedDialog<FillCopyOptions> {
    Q_OBJECT

public:
    explicit CFillCopyDlg(QWidget* parent = nullptr);
};

// "Fill Row": fills by rows or by columns.
class VEK_EXPORT CFillOneCircleDlg : public UncheckedDialog<FillOneCircleOptions> {
    Q_OBJECT

public:
    explicit CFillOneCircleDlg(QWidget* parent = nullptr);
};

// "Border": which border and how wide.
class VEK_EXPORT CBorderDlg : public ToolDialog {
    Q_OBJECT

public:
    explicit CBorderDlg(QWidget* parent = nullptr);

protected:
    bool Apply() override;

private:
    BorderOptions m_options;
    QLineEdit* m_width;
};

}  // namespace sketchkit
