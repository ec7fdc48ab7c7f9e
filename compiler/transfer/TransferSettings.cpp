/*
 * Defines the TransferService settings group and reads it into one configuration. The tables tie
 * each setting number to its key name and default, and the group joins the tables.
 * ReadTransferServiceConfig reads through that group and builds one URL for each host and port
 * pair.
 */
#include "compiler/transfer/TransferSettings.h"

#include "compiler/transfer/ServiceEndpoint.h"
#include "platform/folders/FolderRules.h"
#include "settings/store/SettingsStore.h"

namespace compile {
namespace {

using prefsmith::IntDefault;
using prefsmith::KeyName;
using prefsmith::TextDefault;

// The file name is appended without a separator, so the folder text has to end in one.
QString DefaultClientLogPath() {
    return platform::userStateFolder() + u"zdtpclient.log"_qs;
}

constexpr KeyName kTransferKeyNames[] = {
    {TransferFirstHost, u"FirstHost"},     {TransferSecondHost, u"SecondHost"},
    {TransferFirstPort, u"FirstPort"},     {TransferSecondPort, u"SecondPort"},
    {TransferServicePath, u"ServicePath"}, {TransferNamespace, u"Namespace"},
    {TransferClientLog, u"ClientLog"},     {TransferReplyDump, u"ReplyDump"},
    {TransferTimeout, u"Timeout"},
};
// The timeout is in milliseconds: 300000 is five minutes.
constexpr IntDefault kInts[] = {
    {TransferFirstPort, 8000},
    {TransferSecondPort, 800},
    {TransferTimeout, 300000},
};
constexpr TextDefault kTransferTextDefaults[] = {
    {TransferFirstHost, u""},
    {TransferSecondHost, u""},
    {TransferServicePath, u"/ZDTVS/TransferService.asmx?WSDL"},
    {TransferNamespace, u""},
    {TransferClientLog, u"", DefaultClientLogPath},
    {TransferReplyDump, u""},
};

// Both addresses share the one path setting. A host that is empty or a port such as 0 or 65536
// gives an empty URL.
QString ConfiguredUrl(int hostKey, int portKey) {
    return ServiceUrl(prefsmith::readString(transferServiceGroup, hostKey),
                      prefsmith::readInt(transferServiceGroup, portKey),
                      prefsmith::readString(transferServiceGroup, TransferServicePath));
}

}  // namespace

// The extern declaration in the header gives this constexpr object external linkage and lets
// ConfiguredUrl use it above its definition.
constexpr prefsmith::SettingsGroup transferServiceGroup{
    u"TransferService", u"TransferService", kTransferKeyNames, kInts, kTransferTextDefaults};

// Nothing is cached, so a changed setting shows up in the next call's result.
TransferServiceConfig ReadTransferServiceConfig() {
    using prefsmith::readInt;
    using prefsmith::readString;
    TransferServiceConfig config;
    config.urls = {ConfiguredUrl(TransferFirstHost, TransferFirstPort),
                   ConfiguredUrl(TransferSecondHost, TransferSecondPort)};
    config.client.namespaceUri = readString(transferServiceGroup, TransferNamespace);
    config.client.logPath = readString(transferServiceGroup, TransferClientLog);
    config.client.dumpPath = readString(transferServiceGroup, TransferReplyDump);
    config.client.timeoutMs = readInt(transferServiceGroup, TransferTimeout);
    return config;
}

}  // namespace compile
