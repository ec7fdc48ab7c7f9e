#pragma once

#include "platform/support/Export.h"

#include <QPushButton>

class QPainter;

namespace sketchkit {

// What a fill page shows in its sample: the fill it is editing.
class VEK_EXPORT SampleSource {
public:
    virtual ~SampleSource() = default;
    virtual void PaintSample(QPainter& painter, const QRect& area) const = 0;
};

// The sample of the fill pages: a button face on which the page it sits on
// paints the fill it edits.
class VEK_EXPORT CSampleButton : public QPushButton {
    Q_OBJECT

public:
    CSampleButton(const SampleSource& source, QWidget* parent = nullptr);

    // The sample as it shows now, at the button's size.
    QImage Render() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const SampleSource& m_source;
};

}  // namespace sketchkit
