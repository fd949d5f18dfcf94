/*
 * Holds each thread's generator state, zero until that thread seeds.
 */
#include "base/random.h"

namespace orv {
uint32_t& Random::State() {
    thread_local uint32_t state = 0;
    return state;
}
} // namespace orv
