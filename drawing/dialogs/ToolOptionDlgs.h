#pragma once

#include "drawing/dialogs/ToolDialog.h"
#include "drawing/dialogs/ToolOptions.h"
#include "platform/support/Export.h"

namespace sketchkit {

// The option dialogs of the curve, text, air brush, rubber and selection
// tools. Each reads its options when built and writes them on OK; the tool
// reads them again when it next draws.

// "Curve": multipoint or two-point curves.
class VEK_EXPORT CCurveDlg : public UncheckedDialog<CurveOptions> {
    Q_OBJECT

public:
    explicit CCurveDlg(QWidget* parent = nullptr);

protected:
    void OnInitDialog() override;
};

// "Text": where the text goes.
class VEK_EXPORT CTextDlg : public UncheckedDialog<TextOutputOptions> {
    Q_OBJECT

public:
    explicit CTextDlg(QWidget* parent = nullptr);
};

// "Air Brush": the spray's radius and density.
class VEK_EXPORT CAirBrushDlg : public UncheckedDialog<AirBrushOptions> {
    Q_OBJECT

public:
    explicit CAirBrushDlg(QWidget* parent = nullptr);
};

// "Rubber": the rubber's radius.
class VEK_EXPORT CRubberDlg : public UncheckedDialog<RubberOptions> {
    Q_OBJECT

public:
    explicit CRubberDlg(QWidget* parent = nullptr);
};

// "Selection": the knitting densities that measure a selection.
class VEK_EXPORT CSelectDlg : public UncheckedDialog<SelectionDensityOptions> {
    Q_OBJECT

public:
    explicit CSelectDlg(QWidget* parent = nullptr);
};

}  // namespace sketchkit
