#pragma once

#include "platform/support/Export.h"

#include <QWidget>

namespace stitchbed {

class CStitchbedType;

// The base of a machine type's own view in a pattern window. The main program
// creates the view from the class that GetActionViewClass answers and tells
// views of this kind by qobject_cast.
class VEK_EXPORT CBaseActionView : public QWidget {
    Q_OBJECT

public:
    Q_INVOKABLE explicit CBaseActionView(QWidget* parent = nullptr);

    // The machine type is not owned.
    virtual void SetOwnerMachine(CStitchbedType* machine);

protected:
    CStitchbedType* m_pOwnerMachine = nullptr;
};

}  // namespace stitchbed
