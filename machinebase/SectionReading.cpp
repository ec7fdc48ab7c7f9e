/*
 * Checks tags and counts while a pattern document is read, and gives both checks one way to fail:
 * a journal entry followed by an exception. A caller therefore needs no test of its own after a
 * call that returns.
 */
#include "machinebase/SectionReading.h"

#include "platform/journal/Journal.h"

namespace stitchbed {

void failSectionRead(const QString& source, int line, const QString& text) {
    // Logged before the throw, because nothing after it runs and the exception itself carries no
    // source or line.
    platform::String_Print(source, line, platform::kJournalError, text);
    throw platform::ArchiveError(platform::ArchiveError::Cause::BadFormat, text.toStdString());
}

void expectSectionTag(platform::ArchiveReader& archive, const QString& tag, const QString& source,
                      int line, const QString& error) {
    // The string is consumed whether or not it matches, so a tag cannot be tried twice.
    if (archive.readString() != tag) {
        failSectionRead(source, line, error);
    }
}

std::int32_t readSectionCount(platform::ArchiveReader& archive, const QString& source, int line,
                              const QString& error) {
    const std::int32_t count = archive.readI32();
    // Zero passes, and a loop over the count then simply runs no times.
    if (count < 0) {
        failSectionRead(source, line, error);
    }
    return count;
}

}  // namespace stitchbed
