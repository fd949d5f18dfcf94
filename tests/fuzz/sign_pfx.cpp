// Feeds arbitrary bytes to the PFX reader with a fixed password: it must
// refuse or accept without crashing, and a refusal always has its message.
#include "sign/sign.h"

#include "check.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    orv::sign::PfxResult r = orv::sign::LoadPfxBytes(bytes, "secret", "fuzz.pfx");
    orv::fuzz::Check((r.error == orv::sign::PfxError::None) == static_cast<bool>(r.identity),
                     "an identity exactly when nothing was refused");
    orv::fuzz::Check(r.identity || !r.message.empty(), "a refusal has a message");
    return 0;
}
