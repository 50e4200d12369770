/*
 * Sets the console's environment for a fake back end, hands out compiled-in test paths and finds a
 * loopback port that refuses connections.
 */
#include "test_environment.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QByteArray>

#include "fake_backend.h"

void pointConsoleAt(const FakeBackend& backend) {
    qputenv("AGENT_CONSOLE_HOST", backend.host().toUtf8());
    qputenv("AGENT_CONSOLE_PORT", QByteArray::number(backend.port()));
    qputenv("AGENT_CONSOLE_CA_FILE", QByteArray(AGENT_TEST_CA_FILE));
}

QString testDataDir() {
    return QStringLiteral(AGENT_TEST_DATA_DIR);
}

QString testCaFile() {
    return QStringLiteral(AGENT_TEST_CA_FILE);
}

int unreachablePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reports in network byte order.
    // The socket is bound but not put into listening, and closing it releases the number.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}
