// Name resolution bounded by a deadline. The platforms' getaddrinfo has no
// time limit of its own (a resolver that does not answer holds it for half
// a minute and more), so it runs on a thread of its own while the caller
// waits until the deadline at most. A look-up that comes too late finishes
// alone and gives back its result itself.
#pragma once

#include "sign/net.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

namespace orv::sign::net {

enum class Lookup { Found, NotFound, TimedOut };

// resolve(List&) returns 0 and fills the list, or fails; release(List)
// frees a filled list. out is the list when Found.
template <class List, class Resolve, class Release>
Lookup LookUpBefore(Clock::time_point deadline, Resolve resolve, Release release, List& out) {
    struct State {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        bool abandoned = false;
        int rc = -1;
        List list{};
    };
    auto state = std::make_shared<State>();
    try {
        std::thread([state, resolve, release] {
            List list{};
            int rc = resolve(list);
            std::lock_guard<std::mutex> lock(state->m);
            if (state->abandoned) {
                if (rc == 0 && list)
                    release(list);
                return;
            }
            state->rc = rc;
            state->list = list;
            state->done = true;
            state->cv.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        return Lookup::NotFound; // no thread for it
    }
    std::unique_lock<std::mutex> lock(state->m);
    if (!state->cv.wait_until(lock, deadline, [&] { return state->done; })) {
        state->abandoned = true;
        return Lookup::TimedOut;
    }
    if (state->rc != 0 || !state->list)
        return Lookup::NotFound;
    out = state->list;
    return Lookup::Found;
}

} // namespace orv::sign::net
