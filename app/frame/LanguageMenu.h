#pragma once

#include <QMenu>

#include <cstdint>
#include <functional>
#include <span>

namespace tarvex {

// An interface language: its command and the dictionary column it names.
struct LanguageCommand {
    std::uint16_t id;
    QStringView text;
    QStringView language;
};

// The "Language" menu: one item for each interface language (commands 32874,
// 32875 and 34172 to 34182). Choosing one hands its language to the switch;
// the item of Lexicor's current language carries the check mark.
class LanguageMenu : public QMenu {
    Q_OBJECT

public:
    using SwitchLanguage = std::function<void(const QString& language)>;

    explicit LanguageMenu(SwitchLanguage switchLanguage, QWidget* parent = nullptr);

    // The check marks of every item; each stays enabled.
    void UpdateLanguageChecks();

private:
    static void UpdateLanguageCheck(QAction& item, const QString& language);
};

}  // namespace tarvex
