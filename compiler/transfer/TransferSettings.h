#pragma once

#include "platform/support/Export.h"
#include "settings/store/SettingsGroup.h"

#include <QString>

#include <array>

// TransferService: where the transfer web service is and how its client logs.
// No host is built in: until the hosts are set, every conversion fails.
enum TransferServiceSettings : int {
    TransferFirstHost = 0,
    TransferSecondHost = 1,
    TransferFirstPort = 2,
    TransferSecondPort = 3,
    TransferServicePath = 4,
    TransferNamespace = 5,  // the method's namespace, first part of the SOAP action
    TransferClientLog = 6,  // empty: no client log
    TransferReplyDump = 7,  // the last reply payload as raw bytes; empty: none
    TransferTimeout = 8,    // milliseconds
};

namespace compile {

VEK_EXPORT extern const prefsmith::SettingsGroup transferServiceGroup;

// What one client of the service needs besides the address it calls.
struct TransferClientOptions {
    QString namespaceUri;
    QString logPath;
    QString dumpPath;
    int timeoutMs = 0;
};

struct TransferServiceConfig {
    // The service URLs, tried in this order; empty where no host is set.
    std::array<QString, 2> urls;
    TransferClientOptions client;
};

VEK_EXPORT TransferServiceConfig ReadTransferServiceConfig();

}  // namespace compile
