#pragma once

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTranslator>

#include <array>
#include <memory>
#include <optional>

// Qt's own texts (the file dialogs, the standard buttons, the context menus
// of text fields) come from Qt's translation files, which Debian ships in
// qt6-translations-l10n; the application loads none by itself. These put
// them in the interface language.
//
// Header only, so that the compile program's windows, which link no library
// of ours, use it too.
namespace platform {

// The locale of Qt's texts for a language name of the language table; none
// for English, whose texts Qt has built in, and for a name the table has not.
inline std::optional<QLocale> qtLocaleOf(QStringView language) {
    struct Named {
        const char16_t* name;
        QLocale::Language language;
    };
    static constexpr std::array<Named, 11> kLanguages{{
        {u"Italy", QLocale::Italian},
        {u"Spain", QLocale::Spanish},
        {u"Turkey", QLocale::Turkish},
        {u"Russia", QLocale::Russian},
        {u"Korean", QLocale::Korean},
        {u"Japan", QLocale::Japanese},
        {u"Arab", QLocale::Arabic},
        {u"Bengal", QLocale::Bengali},
        {u"Portugal", QLocale::Portuguese},
        {u"Vietnam", QLocale::Vietnamese},
        {u"Indonesia", QLocale::Indonesian},
    }};
    if (language.compare(u"Chinese", Qt::CaseInsensitive) == 0) {
        return QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China);
    }
    for (const Named& named : kLanguages) {
        if (language.compare(QStringView(named.name), Qt::CaseInsensitive) == 0) {
            return QLocale(named.language);
        }
    }
    return std::nullopt;
}

// Qt's texts in one language while the object lives, in the application
// that exists when it is applied.
class QtTranslation {
public:
    // Qt's texts in `language` in place of the language applied before;
    // false, with Qt's English texts, for English, for a name the language
    // table has not and where Qt's translation of the language is not
    // installed.
    bool apply(QStringView language) {
        m_translator.reset();
        const std::optional<QLocale> locale = qtLocaleOf(language);
        if (!locale) {
            return false;
        }
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(*locale, u"qtbase"_qs, u"_"_qs,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
            !QCoreApplication::installTranslator(translator.get())) {
            return false;
        }
        m_translator = std::move(translator);
        return true;
    }

private:
    std::unique_ptr<QTranslator> m_translator;
};

}  // namespace platform
