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

namespace {

// The socket holding the unreachable port, -1 while none does.
int heldSocket = -1;
int heldPort = -1;

}  // namespace

int unreachablePort() {
    // The socket stays bound, never listening: a connection to its port is
    // refused, and no test running beside this one can take the port and
    // answer in its place.
    if (heldSocket >= 0) return heldPort;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    heldSocket = fd;
    heldPort = ntohs(address.sin_port);
    return heldPort;
}

void releaseUnreachablePort() {
    if (heldSocket < 0) return;
    ::close(heldSocket);
    heldSocket = -1;
    heldPort = -1;
}
