#pragma once

// Whether the socket ADescriptor talks to a peer on this machine (a Unix domain socket).
// Shared memory handed to a display server by segment id names a segment on the server's
// machine; over TCP, even to this machine's loopback, the server may be elsewhere (a
// forwarded display), so only a local socket may use it.
bool IsLocalSocket(int ADescriptor);
