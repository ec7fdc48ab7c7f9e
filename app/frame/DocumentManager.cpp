/*
 * Answers requests to make or open a pattern document with a message that none are available; a
 * request that names a file first writes the path to the journal, because the message leaves it
 * out.
 */
#include "app/frame/DocumentManager.h"

#include "platform/journal/Journal.h"
#include "settings/boxes/Message.h"

namespace tarvex {
namespace {

void sayUnavailable() {
    Message(QStringLiteral("Pattern documents are not available in this version."));
}

}  // namespace

void UnavailableDocuments::newDocument() {
    sayUnavailable();
}

void UnavailableDocuments::openDocument() {
    sayUnavailable();
}

void UnavailableDocuments::openDocumentFile(const QString& path) {
    platform::String_Print(QStringLiteral("Tarvex"), __LINE__, platform::kJournalError,
                           QStringLiteral("cannot open %1: no pattern documents").arg(path));
    sayUnavailable();
}

}  // namespace tarvex
