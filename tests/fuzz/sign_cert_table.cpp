// Feeds arbitrary bytes as a program file to the certificate table lookup
// and to the single file's search for its packed folder: any answer must
// lie within the file.
#include "base/stream.h"
#include "sign/sign.h"
#include "startup/startup.h"

#include "check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int64_t n = static_cast<int64_t>(size);
    auto table = orv::sign::FindCertificateTable(data, size < 4096 ? size : 4096, n);
    if (table)
        orv::fuzz::Check(table->offset >= 0 && table->size >= 8 && table->offset + table->size == n,
                         "the table ends the file");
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
