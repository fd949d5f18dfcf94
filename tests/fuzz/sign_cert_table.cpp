// Feeds arbitrary bytes as a program file to the certificate table lookup,
// to the signature check and to the single file's search for its packed
// folder: a table is only ever found after the sections' raw data, at an
// offset divisible by 8, ending the file; a file without one is never
// reported signed; any packed folder lies within the file.
#include "base/stream.h"
#include "sign/sign.h"
#include "startup/startup.h"

#include "check.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The end of the sections' raw data, read from the headers here on its
// own; -1 when the headers do not lie within the first n bytes.
int64_t RawDataEnd(const uint8_t* d, size_t n) {
    if (n < 0x40)
        return -1;
    uint64_t pe = U32(d + 0x3C);
    if (pe + 24 > n)
        return -1;
    uint32_t sections = d[pe + 6] | (d[pe + 7] << 8);
    uint32_t optSize = d[pe + 20] | (d[pe + 21] << 8);
    uint64_t table = pe + 24 + optSize;
    if (table + 40ull * sections > n)
        return -1;
    int64_t end = static_cast<int64_t>(table + 40ull * sections);
    for (uint32_t i = 0; i < sections; ++i) {
        const uint8_t* s = d + table + 40ull * i;
        if (U32(s + 16) > 0 && int64_t{U32(s + 20)} + U32(s + 16) > end)
            end = int64_t{U32(s + 20)} + U32(s + 16);
    }
    return end;
}

// The file the check reads, written for each input and removed after it.
const std::string& TempPath() {
    static const std::string path = "/tmp/orvexa-fuzz-sign-" + std::to_string(getpid()) + ".exe";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t n = static_cast<int64_t>(size);
    const size_t head = size < 4096 ? size : 4096;
    auto table = orv::sign::FindCertificateTable(data, head, n);
    if (table) {
        orv::fuzz::Check(table->offset >= 0 && table->size >= 8 && table->offset + table->size == n,
                         "the table ends the file");
        orv::fuzz::Check(table->offset % 8 == 0, "the table starts at a multiple of 8");
        int64_t rawEnd = RawDataEnd(data, head);
        orv::fuzz::Check(rawEnd >= 0 && table->offset >= rawEnd,
                         "the table follows the sections' raw data");
    }

    std::FILE* f = std::fopen(TempPath().c_str(), "wb");
    if (f) {
        bool written = std::fwrite(data, 1, size, f) == size;
        if (std::fclose(f) == 0 && written) {
            // The check reads more than the first 4096 bytes for headers.
            orv::sign::SignatureState s = orv::sign::CheckSignature(TempPath());
            if (!orv::sign::FindCertificateTable(data, size, n))
                orv::fuzz::Check(s == orv::sign::SignatureState::Unsigned ||
                                     s == orv::sign::SignatureState::Damaged ||
                                     s == orv::sign::SignatureState::NotPe,
                                 "a file without a table at its end is not reported signed");
        }
        std::remove(TempPath().c_str());
    }

    orv::ViewStream s(data, size);
    try {
        auto place = orv::FindPackedFolder(s, n);
        if (place) {
            orv::fuzz::Check(place->offset >= 0 && place->size >= 8, "a packed folder has counts");
            orv::fuzz::Check(place->offset + place->size + 4 <= (table ? table->offset : n),
                             "the packed folder and its trailer lie before the table");
        }
    } catch (const orv::StreamError&) {
        orv::fuzz::Check(false, "the search reads only inside the file");
    }
    return 0;
}
