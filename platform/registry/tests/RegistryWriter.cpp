// Another program of the suite using the same settings file:
//   RegistryWriter <file> <key> <prefix> <count>
// writes the values <prefix>0 ... <prefix><count - 1> (each its own number),
// one write each, then deletes those with even numbers. Exits 1 when a write fails.

#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5) {
        return EXIT_FAILURE;
    }
    const QString& key = arguments[2];
    const QString& prefix = arguments[3];
    const int count = arguments[4].toInt();

    platform::Registry registry(arguments[1]);
    for (int number = 0; number < count; ++number) {
        if (!registry.writeValue(key, prefix + QString::number(number),
                                 static_cast<std::uint32_t>(number))) {
            return EXIT_FAILURE;
        }
    }
    for (int number = 0; number < count; number += 2) {
        if (!registry.deleteValue(key, prefix + QString::number(number))) {
            return EXIT_FAILURE;
        }
    }
    return EXIT_SUCCESS;
}
