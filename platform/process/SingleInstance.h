#pragma once

#include "platform/support/Export.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace platform {

// Keeps one editor per settings store. A later start hands its file
// arguments to the running editor over a local socket that only the same
// user can reach, and ends; no process is ever ended to get one instance.
class VEK_EXPORT SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Outcome {
        First,       // no editor ran: this one listens now
        HandedOver,  // the running editor took the files
        NoAnswer,    // an editor holds the socket but did not answer
    };

    // The socket of the settings store in `configFolder`: a file in the
    // user's private `runtimeFolder` ($XDG_RUNTIME_DIR), or with none a name
    // that Qt places in the temporary folder.
    static QString socketName(const QString& configFolder, const QString& runtimeFolder);

    explicit SingleInstance(QString name, QObject* parent = nullptr);

    // Hands `files` to a running editor, or starts listening when none runs.
    Outcome claim(const QStringList& files);

    // Asks the editor listening on `name` to close, as its window's close
    // does (it asks to save first); false when none answered.
    static bool requestClose(const QString& name);
    // Whether an editor listens on `name`.
    static bool isListening(const QString& name);

signals:
    // A later start asked for these files (maybe none).
    void filesRequested(const QStringList& files);
    // The updater asked the editor to close.
    void closeRequested();

private:
    static Outcome send(const QString& name, const QStringList& request);
    Outcome handOver(const QStringList& files);
    void serve(QLocalSocket* socket);

    QString m_name;
    QLocalServer* m_server = nullptr;
};

}  // namespace platform
