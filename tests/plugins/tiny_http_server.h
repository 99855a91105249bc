// A tiny web server on 127.0.0.1 for the viewer's tests: serves fixed
// responses by path (anything else is 404) and counts the requests.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace yb::testing {

class TinyHttpServer {
public:
    struct Response {
        QByteArray status = "200 OK";
        QByteArray contentType;
        QByteArray body;
    };

    TinyHttpServer()
    {
        // No port is given, so the system picks a free one; url() reads back the port actually
        // used.
        server_.listen(QHostAddress::LocalHost);
        // One signal may stand for several connections, so all waiting ones are taken.
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    void add(const QByteArray& path, Response response) { responses_[path] = std::move(response); }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(QString::fromLatin1(path));
    }
    int hits(const QByteArray& path) const { return hits_.value(path); }

private:
    void serve(QTcpSocket* socket)
    {
        // Each socket deletes itself once the client has disconnected.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // Data is gathered per socket until the blank line that ends the headers; any request
            // body is ignored.
            QByteArray& request = pending_[socket];
            request += socket->readAll();
            if (!request.contains("\r\n\r\n"))
                return;
            // The path is the second space-separated word of the request line, e.g. "GET /pic.png
            // HTTP/1.1" gives "/pic.png".
            const QByteArray path = request.split(' ').value(1);
            pending_.remove(socket);
            // Requests for unknown paths are counted too.
            ++hits_[path];
            const Response r = responses_.value(path, Response{"404 Not Found", "text/plain", "not here"});
            QByteArray reply = "HTTP/1.1 " + r.status + "\r\n";
            if (!r.contentType.isEmpty())
                reply += "Content-Type: " + r.contentType + "\r\n";
            // Content-Length and Connection: close tell the client where the body ends before the
            // server closes the connection.
            reply += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n" + r.body;
            socket->write(reply);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QMap<QByteArray, Response> responses_;
    QMap<QByteArray, int> hits_;
    QMap<QTcpSocket*, QByteArray> pending_;
};

} // namespace yb::testing
