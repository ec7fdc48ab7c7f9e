// The profile reader over any bytes: it parses whatever it is given, and a
// key it finds is found again under any letter case.

#include "fuzz/FuzzTarget.h"
#include "platform/ini/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    const platform::IniFile file = platform::IniFile::parse(bytes);
    const std::optional<QString> value = file.value(u"Scheme", u"Item_5");
    vekfuzz::require(value == file.value(u"SCHEME", u"item_5"));
    return 0;
}
