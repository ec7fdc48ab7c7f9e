#pragma once

#include "drawing/document/ObjectLook.h"

class QScrollBar;
class QSpinBox;
class QWidget;

namespace sketchkit {

class CColourPicker;
class CLinePicker;

// The fill and line controls that the line page and the text format page
// share, and how they show an object's look and give it back. The fill
// picker carries the whole fill, the line picker the line's kind, colours
// and gradient mode; either's "No Fill" hides what it picks.
class LookControls {
public:
    // The controls, children of `page`, which lays them out.
    explicit LookControls(QWidget& page);

    // The group "Fill": the fill picker and the transparency.
    QWidget* NewFillGroup() const;

    void Read(const ObjectLook& look);
    // Into `look`, whose dash cap, arrow ends and other flag bits stay: a
    // solid fill or line takes the picker's colour, opaque.
    void Write(ObjectLook& look) const;

    CColourPicker* fill;
    QScrollBar* transparencyBar;
    QSpinBox* transparency;
    CColourPicker* line;
    CLinePicker* dashStyle;
    QSpinBox* lineWidth;
};

}  // namespace sketchkit
