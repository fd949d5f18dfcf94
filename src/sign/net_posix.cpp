/*
 * Implements Connection on POSIX sockets. Open resolves the host through LookUpBefore, so a
 * resolver that does not answer cannot hold it past the deadline. It then tries each address in
 * turn with a non-blocking connect. SendAll and Receive share the caller's deadline through Wait,
 * which polls with the milliseconds left. The socket stays non-blocking once opened, so every
 * transfer first waits until it is ready.
 */
#include "sign/net.h"

#include "sign/lookup.h"

#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orv::sign::net {

namespace {

// Gives the milliseconds until the deadline, or 0 once it has passed, so poll returns at once
// instead of blocking.
int MsLeft(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// Waits until the socket is ready for events; false on timeout or error.
bool Wait(int s, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{s, events, 0};
        // The timeout is recomputed on each pass, so a poll cut short by a signal resumes with
        // only the time still left.
        int r = poll(&p, 1, MsLeft(deadline));
        if (r > 0)
            return true;
        if (r == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    if (socket_ >= 0)
        ::close(static_cast<int>(socket_));
    socket_ = -1;
}

bool Connection::Open(const std::string& host, uint16_t port, Clock::time_point deadline,
                      std::string& why) {
    // Any earlier socket is closed first, so a reused Connection does not keep two.
    Close();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    std::string service = std::to_string(port);
    Lookup found = LookUpBefore(
        deadline,
        [host, service, hints](addrinfo*& l) {
            return getaddrinfo(host.c_str(), service.c_str(), &hints, &l);
        },
        [](addrinfo* l) { freeaddrinfo(l); }, list);
    if (found != Lookup::Found) {
        why = found == Lookup::TimedOut ? "did not answer in time" : "cannot be resolved";
        return false;
    }
    // This is the reason when every address fails; an address that runs out of time replaces it.
    why = "cannot be reached";
    for (addrinfo* a = list; a; a = a->ai_next) {
        int s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s < 0)
            continue;
        fcntl(s, F_SETFL, fcntl(s, F_GETFL) | O_NONBLOCK);
        int r = ::connect(s, a->ai_addr, a->ai_addrlen);
        // A non-blocking connect normally returns EINPROGRESS. Writability then means the attempt
        // has ended, and SO_ERROR tells whether it succeeded.
        if (r != 0 && errno == EINPROGRESS) {
            if (Wait(s, POLLOUT, deadline)) {
                int err = 0;
                socklen_t len = sizeof err;
                getsockopt(s, SOL_SOCKET, SO_ERROR, &err, &len);
                r = err == 0 ? 0 : -1;
            } else {
                why = "did not answer in time";
            }
        }
        if (r == 0) {
            socket_ = s;
            break;
        }
        ::close(s);
    }
    // The list is freed on success and on failure alike, because the lookup handed it over to this
    // function.
    freeaddrinfo(list);
    return socket_ >= 0;
}

bool Connection::SendAll(const uint8_t* data, size_t size, Clock::time_point deadline) {
    int s = static_cast<int>(socket_);
    while (size) {
        if (!Wait(s, POLLOUT, deadline))
            return false;
        // MSG_NOSIGNAL makes a closed peer come back as an error return instead of raising
        // SIGPIPE.
        ssize_t n = ::send(s, data, size, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long Connection::Receive(uint8_t* buf, size_t size, Clock::time_point deadline) {
    int s = static_cast<int>(socket_);
    for (;;) {
        if (!Wait(s, POLLIN, deadline))
            return -1;
        ssize_t n = ::recv(s, buf, size, 0);
        if (n >= 0)
            return static_cast<long>(n);
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)
            return -1;
    }
}

} // namespace orv::sign::net
