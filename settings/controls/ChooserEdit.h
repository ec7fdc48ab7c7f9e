#pragma once

#include "platform/support/Export.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;

namespace prefsmith {

// An in-place editor of a text with a button beside it, an ellipsis unless
// the owner names it; the button runs the owner's chooser, which gives the
// editor's new text when it chose.
class VEK_EXPORT ChooserEdit : public QWidget {
public:
    using Chooser = std::function<std::optional<QString>(QWidget* parent)>;

    ChooserEdit(Chooser chooser, bool typed, QWidget* parent,
                const QString& buttonText = QStringLiteral("..."));

    QLineEdit& line() { return *m_line; }

private:
    void choose();

    Chooser m_chooser;
    QLineEdit* m_line;
};

}  // namespace prefsmith
