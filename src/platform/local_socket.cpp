/*
 * Reads the address family of the descriptor's own end with getsockname; a negative descriptor or
 * a failed query counts as not local.
 */
#include "platform/local_socket.h"

#include <sys/socket.h>

bool IsLocalSocket(int ADescriptor)
{
    sockaddr_storage address {};
    socklen_t length = sizeof address;
    return ADescriptor >= 0 && getsockname(ADescriptor, reinterpret_cast<sockaddr *>(&address), &length) == 0
        && address.ss_family == AF_UNIX;
}
