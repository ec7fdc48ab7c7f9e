/*
 * Works out what a masked date or time field holds after a key press. A field comes in as text
 * with a selection, type lets check decide, and check either allows the character, refuses it with
 * a beep or returns a field that repaired has already filled in. The working copy m_working has
 * the mask's length and is brought up to date with the field first, since the trial text is built
 * from it. A mask must be set before typing has an effect.
 */
#include "settings/controls/DateMask.h"

#include <QDate>
#include <QTime>

#include <array>

namespace prefsmith {
namespace {

struct ClassType {
    QStringView name;
    DateMode mode;
    QStringView mask;
    QStringView format;  // QDateTime's form of a filled field
};

constexpr std::array classTypes{
    ClassType{u"DATEEDIT", DateMode::Date, u"0000-00-00", u"yyyy-MM-dd"},
    ClassType{u"TIMEEDIT", DateMode::Time, u"00:00", u"HH:mm"},
    ClassType{u"DATETIMEEDIT", DateMode::DateTime, u"0000-00-00 00:00", u"yyyy-MM-dd HH:mm"},
};

const ClassType* classTypeOf(DateMode mode) {
    for (const ClassType& type : classTypes) {
        if (type.mode == mode) {
            return &type;
        }
    }
    return nullptr;
}

constexpr QStringView maskCharacters = u"09#Aa?";
constexpr int dayEnd = 10;  // the date part of a field is its first ten characters
constexpr int dateTimeTimeStart = 11;

// Cutting to ten characters lets the same test serve a date with a time behind it.
bool readsAsDate(const QString& text) {
    return QDate::fromString(text.left(dayEnd), u"yyyy-MM-dd").isValid();
}

bool readsAsTime(const QString& text) {
    return QTime::fromString(text, u"HH:mm").isValid();
}

void overwrite(QString& text, int position, QStringView with) {
    text.replace(position, with.size(), with.toString());
}

}  // namespace

void DateMask::reset() {
    *this = DateMask();
}

// The reset comes first, so an unknown name leaves a default mask and nothing of the former mode.
// The mode is set here because setMask doesn't touch it.
bool DateMask::setClassType(const QString& type) {
    reset();
    for (const ClassType& known : classTypes) {
        if (type.compare(known.name, Qt::CaseInsensitive) == 0) {
            setMask(known.mask.toString(), std::nullopt, QString());
            m_mode = known.mode;
            return true;
        }
    }
    return false;
}

void DateMask::setMask(const QString& mask, const std::optional<QString>& literals,
                       const QString& valid) {
    m_active = false;
    m_mask = mask;
    if (m_mask.isEmpty()) {
        return;
    }
    if (literals) {
        // Literals of another length than the mask can't be matched by position, so they are
        // dropped and no position counts as a literal.
        m_literals = literals->size() == m_mask.size() ? *literals : QString();
    } else {
        // Derived literals keep the fixed characters and put '_' at the places to fill:
        // "0000-00-00" gives "____-__-__".
        m_literals = m_mask;
        for (QChar& character : m_literals) {
            if (maskCharacters.contains(character)) {
                character = u'_';
            }
        }
    }
    m_valid = valid;
    m_active = true;
    m_working = QString(m_mask.size(), u' ');
}

std::optional<QString> DateMask::emptyText() const {
    const ClassType* type = classTypeOf(m_mode);
    if (type == nullptr) {
        return std::nullopt;
    }
    QString text = type->mask.toString();
    for (QChar& character : text) {
        if (character == u'0') {
            character = u' ';
        }
    }
    return text;
}

std::optional<QString> DateMask::formatted(const QDateTime& now) const {
    const ClassType* type = classTypeOf(m_mode);
    return type == nullptr ? std::nullopt : std::optional(now.toString(type->format));
}

bool DateMask::hasLiteralAt(int position) const {
    return position >= 0 && position < m_literals.size() && m_literals[position] != u'_';
}

void DateMask::syncWorking(const QString& text) {
    // A shorter text replaces only the start, so m_working keeps its length.
    const qsizetype reach = std::min(text.size(), m_working.size());
    overwrite(m_working, 0, QStringView(text).left(reach));
}

MaskOutcome DateMask::type(const MaskField& field, QChar character) {
    syncWorking(field.text);
    if (!m_active) {
        return {.field = field};
    }
    const Checked checked = check(field, character);
    if (!checked.enter) {
        syncWorking(checked.outcome.field.text);
        return checked.outcome;
    }
    MaskField typed = checked.outcome.field;
    int caret = typed.selectionStart;
    const auto enter = [&typed, &caret](QChar entered) {
        if (caret < typed.text.size()) {
            typed.text[caret] = entered;
        } else {
            typed.text += entered;
        }
        ++caret;
    };
    enter(character);
    // A literal behind the typed character is written at once: 5 typed at caret 3 of "2024-05-17"
    // gives "2025-05-17" with the caret at 5, past the '-'.
    if (hasLiteralAt(caret)) {
        enter(m_literals[caret]);
    }
    typed.selectionStart = typed.selectionEnd = caret;
    syncWorking(typed.text);
    return {.field = typed};
}

DateMask::Checked DateMask::check(MaskField field, QChar character) const {
    int caret = field.selectionStart;
    // A selection shrinks to its start, so typing replaces one character and not the selected
    // part.
    field.selectionEnd = caret;
    const auto refuse = [&field] {
        return Checked{.enter = false, .outcome = {.field = field, .beep = true}};
    };
    if (caret >= m_mask.size()) {
        return refuse();
    }
    // The caret may stand on a literal, for instance after a backspace; the literal is restored
    // and the character goes to the place behind it.
    if (hasLiteralAt(caret)) {
        overwrite(field.text, caret, QStringView(m_literals).mid(caret, 1));
        field.selectionStart = field.selectionEnd = ++caret;
        if (caret >= m_mask.size()) {
            return refuse();
        }
    }
    const Checked enter{.enter = true, .outcome = {.field = field}};
    // Characters from the valid list and spaces skip the date and time tests, so a place can be
    // blanked.
    if (m_valid.contains(character) || character == u' ') {
        return enter;
    }
    if (m_mask[caret] != u'0' || !character.isDigit()) {
        return refuse();
    }
    // The trial uses m_working because it is as long as the mask, which keeps caret in range even
    // when the field's text is shorter.
    QString test = m_working;
    test[caret] = character;
    if (std::optional<MaskOutcome> repair = repaired(test, caret, character)) {
        return {.enter = false, .outcome = *repair};
    }
    return enter;
}

// Gives no value when the trial text reads as valid for the mode, and type then enters the
// character normally. Otherwise it returns a finished field with the caret one further. A date
// that fails is dealt with first, and its time is not looked at in that step.
std::optional<MaskOutcome> DateMask::repaired(QString test, int caret, QChar character) const {
    const auto settled = [&test, caret] {
        return MaskOutcome{.field = MaskField::caretAt(test, caret + 1)};
    };
    if ((m_mode == DateMode::Date || m_mode == DateMode::DateTime) && !readsAsDate(test)) {
        // Before the day: month and day become 01; in the day: a tens digit
        // above 3 becomes 0 and the units 1.
        constexpr int dayStart = 8;
        if (caret < dayStart) {
            // With "2024-05-17", 1 typed at caret 5 would make month 15, so the field becomes
            // "2024-01-01" with the caret at 6.
            overwrite(test, 4, u"-01-01");
        } else {
            // With 4 typed at caret 8 of "2024-05-17", day 47 becomes 01.
            if (test[dayStart].isDigit() && test[dayStart] > u'3') {
                test[dayStart] = u'0';
            }
            test[dayStart + 1] = u'1';
        }
        return settled();
    }
    if (m_mode != DateMode::Time && m_mode != DateMode::DateTime) {
        return std::nullopt;
    }
    // The time begins at 11, after the date and a space, or at 0 when it stands alone.
    const int start = m_mode == DateMode::DateTime ? dateTimeTimeStart : 0;
    if (readsAsTime(test.mid(start, 5))) {
        return std::nullopt;
    }
    // With 2 typed at the start of "19:30", "29:30" is no time, so the field becomes "20:00". In
    // the second hour place only the minutes are set to 00.
    if (caret == start && character < u'3') {
        overwrite(test, start + 1, u"0:00");
    } else if (caret == start + 1 && character < u'4') {
        overwrite(test, start + 2, u":00");
    }
    return settled();
}

MaskOutcome DateMask::backspace(const MaskField& field) {
    syncWorking(field.text);
    const int caret = field.selectionStart;
    // Backspace only moves the caret one to the left and erases nothing; with a selection or at
    // the start it beeps.
    if (field.nothingSelected() && caret > 0 && caret <= m_working.size()) {
        return {.field = MaskField::caretAt(field.text, caret - 1)};
    }
    return {.field = field, .beep = true};
}

}  // namespace prefsmith
