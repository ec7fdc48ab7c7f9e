#pragma once

#include "platform/support/Export.h"

#include <QFrame>

class QImage;

namespace stitchbed {

// The black frame in which the template pages show a template's picture: at
// its own size and centred when it fits, else shrunk to fit with its
// proportions kept. The picture belongs to the caller and must outlive it.
class VEK_EXPORT CTemplatePreview : public QFrame {
public:
    explicit CTemplatePreview(QWidget* parent = nullptr);

    // Shows `picture` (8-bit cells with their palette); null shows nothing.
    void setPicture(const QImage* picture);
    const QImage* picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage* m_picture = nullptr;
};

}  // namespace stitchbed
