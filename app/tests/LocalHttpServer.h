#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <map>

namespace vektest {

// An HTTP server on 127.0.0.1 that answers GET requests for the update
// server's files as each is set, and 404 for any other; one request a
// connection. It keeps the path of every request.
class LocalHttpServer : public QObject {
public:
    struct Answer {
        int status = 200;
        QByteArray body = {};
        // False: no Content-Length; the body ends with the connection.
        bool announceLength = true;
        // Bytes announced beyond the body, which never come.
        qint64 missing = 0;
    };

    LocalHttpServer() {
        connect(&m_server, &QTcpServer::newConnection, this, &LocalHttpServer::accept);
        m_server.listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server.serverPort(); }
    // Sets the answer for `fileName` of the update folder.
    void answer(const QString& fileName, Answer answer) {
        m_answers[u"/admin/download/vek/8/"_qs + fileName] = std::move(answer);
    }
    const QStringList& requested() const { return m_requested; }

private:
    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { reply(*socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void reply(QTcpSocket& socket) {
        QByteArray& request = m_pending[&socket];
        request += socket.readAll();
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        const QString path = QString::fromLatin1(request.split(' ').value(1));
        m_pending.erase(&socket);
        m_requested.append(path);
        const auto found = m_answers.find(path);
        const Answer answer = found != m_answers.end() ? found->second : Answer{.status = 404};
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Status\r\n" +
                          "Connection: close\r\n";
        if (answer.announceLength) {
            head += "Content-Length: " + QByteArray::number(answer.body.size() + answer.missing) +
                    "\r\n";
        }
        socket.write(head + "\r\n" + answer.body);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    std::map<QString, Answer> m_answers;
    std::map<QTcpSocket*, QByteArray> m_pending;
    QStringList m_requested;
};

}  // namespace vektest
