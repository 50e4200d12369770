#pragma once

#include <QString>

class FakeBackend;

// Points the console's settings (host, port, extra trusted CA) at a fake back
// end through the environment variables that override the settings file.
void pointConsoleAt(const FakeBackend& backend);

// Read-only fixture files kept in the repository (tests/data).
QString testDataDir();

// The test CA's certificate, trusted by clients that talk to a FakeBackend.
QString testCaFile();

// A loopback port with nothing listening on it, for "connection refused"
// cases: held (bound, never listening) until released, so no other process
// can take it meanwhile. The same port every call until then.
int unreachablePort();
// Lets the port go, for a server that comes up where nobody listened.
void releaseUnreachablePort();
