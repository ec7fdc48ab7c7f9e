/*
 * Keeps the release notes as a constant table and turns the entries that fit a machine kind into
 * lines for display. ReleaseNoteLines walks the table from top to bottom and hands each fitting
 * entry to LineOf, which lays it out by its form. The notes are looked up in the language
 * dictionary at every call, so no translated text is kept between calls.
 */
#include "app/dialogs/ReleaseNotes.h"

#include "language/LanguageHelper.h"
#include "machinebase/MachineKinds.h"

#include <QString>

namespace tarvex {
namespace {

// A machine kind of 0 tags the notes of every kind.
constexpr int kEveryKind = 0;

// The form decides the layout and which fields count: `date` is read for Dated alone, so the other
// forms leave it at its default.
struct ReleaseNote {
    enum class Form { Version, Dated, Further };
    int kind;
    Form form;
    const char16_t* text;  // the version, or the note's base text
    const char16_t* date = u"";
};

using Form = ReleaseNote::Form;

// Newest first.
constexpr ReleaseNote kReleaseNotes[] = {
    {kEveryKind, Form::Version, u"0.1.0.3"},
    {kEveryKind, Form::Dated, u"A filled polygon reaches every cell of its outline.",
     u"2026.12.17"},
    {kFlatMachine, Form::Further,
     u"Intarsia rows knit yarn by yarn, in two alternating groups or all in one pass."},
    {kFlatMachine, Form::Further, u"Structure rows run their steps, marker tucks included."},
    {kFlatMachine, Form::Further, u"V-neck rows knit both halves of the neck."},
    {kFlatMachine, Form::Further, u"The compile program speaks the language of the editor."},
    {kFlatMachine, Form::Further,
     u"The compile program reads 8-bit pictures stored top-down or with later headers."},
    {kFlatMachine, Form::Version, u"0.1.0.2"},
    {kFlatMachine, Form::Dated,
     u"Jacquard rows knit each colour on the system its yarn page names.", u"2026.12.16"},
    {kFlatMachine, Form::Further, u"A pattern document compiles straight into its machine file."},
    {kFlatMachine, Form::Further,
     u"Gloves machines take the steps of each page from the gloves configuration file."},
    {kEveryKind, Form::Version, u"0.1.0.1"},
    {kEveryKind, Form::Dated,
     u"The pattern editor: drawing tools, objects, undo and the zoomed grid view.", u"2026.12.15"},
    {kEveryKind, Form::Further, u"The language dictionary and the shortcut keys."},
    {kFlatMachine, Form::Further, u"The flat-machine plug-in with its machine database."},
    {kFlatMachine, Form::Further, u"The compile program for three- and four-system machines."},
};

// The English text in the table is itself the key for the translation, so rewording a note also
// changes what is looked up. A version is shown as it stands, without a lookup.
QString LineOf(const ReleaseNote& note) {
    const QString text = QString::fromUtf16(note.text);
    switch (note.form) {
        case Form::Version:
            return u"<--------- "_qs + text + u" --------->"_qs;
        case Form::Dated:
            return QString::fromUtf16(note.date) + u'\t' + CLanguageHelper::GetLangString(text);
        case Form::Further:
            // Leaves for the return below the switch, whose two tabs stand where a dated line has
            // its date and one tab.
            break;
    }
    return u"\t\t"_qs + CLanguageHelper::GetLangString(text);
}

}  // namespace

QStringList ReleaseNoteLines(int kind) {
    QStringList lines;
    for (const ReleaseNote& note : kReleaseNotes) {
        // Kind 0, or a kind that no entry is tagged with, gets the untagged entries alone.
        if (note.kind == kEveryKind || note.kind == kind) {
            lines << LineOf(note);
        }
    }
    return lines;
}

}  // namespace tarvex
