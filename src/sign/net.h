// The few socket operations the time-stamp client needs, each bounded by a
// deadline (the platform's sockets: Winsock on Windows, POSIX elsewhere).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace orv::sign::net {

using Clock = std::chrono::steady_clock;

class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Resolves host and connects to port before the deadline. False with a
    // short reason ("cannot be resolved", "cannot be reached", "did not
    // answer in time").
    bool Open(const std::string& host, uint16_t port, Clock::time_point deadline, std::string& why);
    bool SendAll(const uint8_t* data, size_t size, Clock::time_point deadline);
    // Bytes received (at most size), 0 when the other side closed, -1 on an
    // error or when the deadline passed.
    long Receive(uint8_t* buf, size_t size, Clock::time_point deadline);
    void Close();

private:
    intptr_t socket_ = -1;
};

} // namespace orv::sign::net
