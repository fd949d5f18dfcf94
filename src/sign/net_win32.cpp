/*
 * Implements Connection on Winsock along the same lines as the POSIX version. Winsock is started
 * once per process, the name is resolved under the deadline through LookUpBefore, and each address
 * gets a non-blocking connect. Wait uses select in place of poll. Each send or receive is capped
 * at 65536 bytes so that the length fits the int that Winsock takes.
 */
#include "sign/net.h"

#include <winsock2.h>
#include <ws2tcpip.h>

// After the socket headers, which must come before anything that may
// include <windows.h>.
#include "sign/lookup.h"

namespace orv::sign::net {

namespace {

long MsLeft(Clock::time_point deadline) {
    auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<long>(left);
}

// Waits until the socket can be written (or has failed) or read; false on
// timeout.
bool Wait(SOCKET s, bool write, Clock::time_point deadline) {
    fd_set set, failed;
    FD_ZERO(&set);
    FD_ZERO(&failed);
    FD_SET(s, &set);
    FD_SET(s, &failed);
    // The remaining milliseconds are split into seconds and microseconds: 2500 gives 2 s and
    // 500000 us.
    long ms = MsLeft(deadline);
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    // Winsock ignores the first argument. A failed non-blocking connect is reported through the
    // except set, so a socket that appears there counts as not ready.
    int r = select(0, write ? nullptr : &set, write ? &set : nullptr, &failed, &tv);
    return r > 0 && !FD_ISSET(s, &failed);
}

// WSAStartup runs on the first call only, and its result is kept and returned on every later call.
bool Started() {
    static bool ok = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ok;
}

} // namespace

Connection::~Connection() {
    Close();
}

void Connection::Close() {
    if (socket_ != -1)
        closesocket(static_cast<SOCKET>(socket_));
    socket_ = -1;
}

bool Connection::Open(const std::string& host, uint16_t port, Clock::time_point deadline,
                      std::string& why) {
    Close();
    // The reason is set first, so an early return after a failed start-up still has one.
    why = "cannot be reached";
    if (!Started())
        return false;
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
    for (addrinfo* a = list; a; a = a->ai_next) {
        SOCKET s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s == INVALID_SOCKET)
            continue;
        u_long nonBlocking = 1;
        ioctlsocket(s, FIONBIO, &nonBlocking);
        int r = ::connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen));
        // For a pending connect, a writable socket means the connect succeeded; a failure shows in
        // the except set, so no SO_ERROR check is needed.
        if (r != 0 && WSAGetLastError() == WSAEWOULDBLOCK) {
            if (Wait(s, true, deadline)) {
                r = 0;
            } else if (MsLeft(deadline) == 0) {
                why = "did not answer in time";
            }
        }
        if (r == 0) {
            socket_ = static_cast<intptr_t>(s);
            break;
        }
        closesocket(s);
    }
    freeaddrinfo(list);
    return socket_ != -1;
}

bool Connection::SendAll(const uint8_t* data, size_t size, Clock::time_point deadline) {
    SOCKET s = static_cast<SOCKET>(socket_);
    while (size) {
        if (!Wait(s, true, deadline))
            return false;
        int n = ::send(s, reinterpret_cast<const char*>(data),
                       static_cast<int>(size > 65536 ? 65536 : size), 0);
        if (n == SOCKET_ERROR) {
            // On a non-blocking socket a full send buffer gives WSAEWOULDBLOCK, so the loop waits
            // again instead of failing.
            if (WSAGetLastError() == WSAEWOULDBLOCK)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

long Connection::Receive(uint8_t* buf, size_t size, Clock::time_point deadline) {
    SOCKET s = static_cast<SOCKET>(socket_);
    for (;;) {
        if (!Wait(s, false, deadline))
            return -1;
        int n = ::recv(s, reinterpret_cast<char*>(buf),
                       static_cast<int>(size > 65536 ? 65536 : size), 0);
        if (n >= 0)
            return n;
        if (WSAGetLastError() != WSAEWOULDBLOCK)
            return -1;
    }
}

} // namespace orv::sign::net
