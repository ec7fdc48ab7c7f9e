#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

// The account the transfer tests sign in with.
inline const QString kNamespace = u"urn:transfer-test/"_qs;
inline const QString kUser = u"designer"_qs;
inline const QString kPassword = u"密码9"_qs;

// A stand-in for the transfer web service: an HTTP/1.1 server on 127.0.0.1
// that keeps every request it is sent and answers each with the next canned
// answer (a "500" when none is left). It runs on the test's thread, served
// while the client waits for its reply.
class LocalSoapService {
public:
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body = {};
    };

    struct Answer {
        int status = 200;
        QByteArray body = {};
        // Announced in place of the body's length when set.
        qint64 announcedLength = -1;
    };

    LocalSoapService() {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] { accept(); });
    }

    quint16 port() const { return m_server.serverPort(); }
    void answer(Answer next) { m_answers.push_back(std::move(next)); }
    const std::vector<Request>& requests() const { return m_requests; }

private:
    struct Connection {
        std::unique_ptr<QTcpSocket> socket;
        QByteArray received;
    };

    void accept() {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto& connection =
                m_connections.emplace_back(Connection{std::unique_ptr<QTcpSocket>(socket), {}});
            QObject::connect(socket, &QTcpSocket::readyRead,
                             [this, &connection] { read(connection); });
        }
    }

    void read(Connection& connection) {
        connection.received += connection.socket->readAll();
        const qsizetype headEnd = connection.received.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            return;
        }
        Request request = parseHead(connection.received.left(headEnd));
        const qsizetype length = request.headers.value("content-length").toLongLong();
        if (connection.received.size() < headEnd + 4 + length) {
            return;
        }
        request.body = connection.received.mid(headEnd + 4, length);
        m_requests.push_back(std::move(request));
        respond(*connection.socket);
    }

    static Request parseHead(const QByteArray& head) {
        Request request;
        const QList<QByteArray> lines = head.split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.target = requestLine.value(1);
        for (qsizetype k = 1; k < lines.size(); ++k) {
            const qsizetype colon = lines[k].indexOf(':');
            if (colon > 0) {
                request.headers.insert(lines[k].left(colon).trimmed().toLower(),
                                       lines[k].mid(colon + 1).trimmed());
            }
        }
        return request;
    }

    void respond(QTcpSocket& socket) {
        Answer next{.status = 500, .body = {}};
        if (!m_answers.empty()) {
            next = std::move(m_answers.front());
            m_answers.pop_front();
        }
        const qint64 length = next.announcedLength >= 0 ? next.announcedLength : next.body.size();
        socket.write("HTTP/1.1 " + QByteArray::number(next.status) +
                     " Canned\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
                     QByteArray::number(length) + "\r\nConnection: close\r\n\r\n" + next.body);
        socket.disconnectFromHost();
    }

    QTcpServer m_server;
    std::deque<Answer> m_answers;
    std::vector<Request> m_requests;
    std::deque<Connection> m_connections;  // a deque keeps its elements in place
};
