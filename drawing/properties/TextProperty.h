#pragma once

#include "drawing/properties/TextCharFormat.h"
#include "platform/support/Export.h"
#include "settings/sheet/PropertyPage.h"

#include <QString>

#include <optional>

class QFont;
class QPlainTextEdit;

namespace sketchkit {

// "Text", the page on which a text and its character format are written.
// It starts from the format of the Text settings and, unless its caller
// gives it a text, from the last text; OK keeps both there for the next new
// text.
class VEK_EXPORT CTextProperty : public prefsmith::PropertyPage {
    Q_OBJECT

public:
    explicit CTextProperty(QWidget* parent = nullptr);

    // The text to edit, an object's own; before the sheet runs.
    void SetText(const QString& text) { m_strText = text; }
    // The text as the page holds it: after OK, as the user left it.
    QString GetText() const { return m_strText.value_or(QString()); }
    const TextCharFormat& GetCharFormat() const { return m_format; }

    // What "Settings" does with the font the font dialog gave back.
    void TakeChosenFont(const QFont& font);

    // Keeps the format and the text in the Text settings.
    bool OnApply() override;

protected:
    void OnInitDialog() override;

private:
    void OnSettings();
    void BuildFont();

    std::optional<QString> m_strText;
    TextCharFormat m_format;
    QPlainTextEdit* m_edit;
};

}  // namespace sketchkit
