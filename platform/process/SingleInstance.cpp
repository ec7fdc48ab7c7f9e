/*
 * Lets the first start of the program own a local socket and later starts hand their files to it.
 * claim first tries to send; only when nobody can be reached does it listen itself. A request is a
 * list of strings packed into one byte array, and the reply is a single byte. Requests to close
 * travel the same way, as a list holding one reserved string. Sending blocks with time limits,
 * while serving runs from the event loop.
 */
#include "platform/process/SingleInstance.h"

#include "platform/journal/Journal.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace platform {
namespace {

constexpr int kAnswerWaitMs = 5000;
// A request is a list of paths; more than this is no request of ours.
constexpr qint64 kMaxRequestBytes = 1 << 20;
constexpr char kAccepted = 'A';
// No path holds a NUL character, so this request names no file.
const QString kCloseRequest = QStringLiteral("\0close");

}  // namespace

// The same folder text and user give the same name, which is how later starts find the first. User
// 1000 gets "tarvex-1000-" and the first 16 hex digits of the digest, which also keeps the name
// short.
QString SingleInstance::socketName(const QString& configFolder, const QString& runtimeFolder) {
    const QByteArray digest =
        QCryptographicHash::hash(configFolder.toUtf8(), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const QString name =
        QStringLiteral("tarvex-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
    return runtimeFolder.isEmpty() ? name : QDir(runtimeFolder).filePath(name);
}

SingleInstance::SingleInstance(QString name, QObject* parent)
    : QObject(parent), m_name(std::move(name)) {}

SingleInstance::Outcome SingleInstance::claim(const QStringList& files) {
    const Outcome outcome = handOver(files);
    // NoAnswer ends here as well: something accepted the connection, so its socket must not be
    // removed.
    if (outcome != Outcome::First) {
        return outcome;
    }
    // Nobody answered the name: a socket file left by an editor that crashed
    // is removed before listening.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    // Has to come before listen, which creates the socket with these access rights.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // The editor runs all the same; later starts just cannot reach it.
        platform::String_Print(
            QStringLiteral("Tarvex"), __LINE__, platform::kJournalError,
            QStringLiteral("cannot listen for later starts: %1").arg(m_server->errorString()));
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied.
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            serve(socket);
        }
    });
    return Outcome::First;
}

bool SingleInstance::requestClose(const QString& name) {
    return send(name, {kCloseRequest}) == Outcome::HandedOver;
}

// Connects and leaves without sending anything, so the listening side emits no request.
bool SingleInstance::isListening(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(kAnswerWaitMs);
}

SingleInstance::Outcome SingleInstance::handOver(const QStringList& files) {
    return send(m_name, files);
}

SingleInstance::Outcome SingleInstance::send(const QString& name, const QStringList& files) {
    QLocalSocket socket;
    socket.connectToServer(name);
    // A refused connection and one that takes over five seconds both count as nobody being there.
    if (!socket.waitForConnected(kAnswerWaitMs)) {
        return Outcome::First;
    }
    QByteArray request;
    QDataStream requestOut(&request, QIODevice::WriteOnly);
    requestOut << files;
    QDataStream out(&socket);
    // Writing the byte array puts its four-byte length in front, which tells serve when the
    // request is complete.
    out << request;
    socket.flush();
    while (socket.bytesAvailable() == 0) {
        // Also drives the sending of bytes not yet written, as no event loop runs here.
        if (!socket.waitForReadyRead(kAnswerWaitMs)) {
            return Outcome::NoAnswer;
        }
    }
    char answer = 0;
    return socket.getChar(&answer) && answer == kAccepted ? Outcome::HandedOver : Outcome::NoAnswer;
}

void SingleInstance::serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        // The 4 allows for the length prefix, so up to 1048576 + 4 = 1048580 waiting bytes are
        // accepted.
        if (socket->bytesAvailable() > kMaxRequestBytes + 4) {
            socket->abort();
            return;
        }
        QDataStream in(socket);
        in.startTransaction();
        QByteArray request;
        in >> request;
        // An incomplete read is rolled back, so the next readyRead starts again from the length.
        if (!in.commitTransaction()) {
            return;  // the rest is still on its way
        }
        QStringList files;
        QDataStream requestIn(request);
        requestIn >> files;
        // The reply is written before the signals go out, so the sender need not wait for the
        // slots. Disconnecting lets pending bytes leave first, and deleteLater keeps the socket
        // alive until control returns to the event loop.
        socket->putChar(kAccepted);
        socket->disconnectFromServer();
        if (files == QStringList{kCloseRequest}) {
            emit closeRequested();
        } else {
            emit filesRequested(files);
        }
    });
}

}  // namespace platform
