#include "platform/storage/GsfObjects.h"

#include <gsf/gsf-utils.h>

#include "platform/journal/Journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <mutex>

namespace platform::gsf {
namespace {

// The domains of the parts of libgsf that the storage service drives.
constexpr std::array<const char*, 2> kLogDomains{"libgsf", "libgsf:msole"};

// Debug and info messages stay with glib, which drops them.
constexpr auto kJournalledLevels =
    static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING |
                                G_LOG_LEVEL_MESSAGE | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);

// libgsf checks its own state with assertions that a damaged or cut file
// trips (and then refuses the file): they belong in the log, not on the
// user's terminal.
void journalMessage(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    String_Print(QString::fromUtf8(domain), 0, kJournalError, QString::fromUtf8(message));
}

void initializeOnce() {
    gsf_init();
    for (const char* domain : kLogDomains) {
        g_log_set_handler(domain, kJournalledLevels, journalMessage, nullptr);
    }
}

}  // namespace

void ObjectUnref::operator()(void* object) const noexcept {
    g_object_unref(object);
}

void CloseStream::operator()(std::FILE* stream) const noexcept {
    std::fclose(stream);
}

StreamPtr streamOver(int handle, const char* mode) {
    const int duplicate = fcntl(handle, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) {
        return nullptr;
    }
    StreamPtr stream(fdopen(duplicate, mode));
    if (!stream) {
        const int error = errno;
        close(duplicate);
        errno = error;
    }
    return stream;
}

void initialize() {
    static std::once_flag initialized;
    std::call_once(initialized, initializeOnce);
}

}  // namespace platform::gsf
