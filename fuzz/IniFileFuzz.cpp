// The profile reader over any bytes: it parses whatever it is given, a key it
// finds is found again under any letter case, and a colour-scheme value it
// holds reads back the same once written.

#include "flatmachine/dialogs/ColorSchemeFile.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    platform::IniFile file = platform::IniFile::parse(bytes);
    const std::optional<QString> value = file.value(u"Scheme", u"Item_5");
    vekfuzz::require(value == file.value(u"SCHEME", u"item_5"));

    const std::optional<velmar::SchemeEntry> entry = velmar::ReadSchemeEntry(file, 5);
    if (!entry) {
        return 0;
    }
    velmar::WriteSchemeEntry(file, 5, *entry);
    const std::optional<QByteArray> written = file.bytes();
    if (!written) {
        return 0;  // text the system code page cannot hold
    }
    const std::optional<velmar::SchemeEntry> again =
        velmar::ReadSchemeEntry(platform::IniFile::parse(*written), 5);
    vekfuzz::require(again && again->colour == entry->colour && again->white == entry->white);
    return 0;
}
