#include "iso/disc_space.h"

#include <cstdio>

namespace orv::iso {

int64_t FreeBytes(int64_t freeBlocks, int64_t blockSize) {
    if (freeBlocks <= 0 || blockSize <= 0)
        return 0;
    return freeBlocks * blockSize;
}

std::string Megabytes(int64_t bytes) {
    // Whole hundredths of a megabyte, rounded half up, in integers so that
    // large sizes keep every digit.
    int64_t hundredths = (bytes * 100 + 524288) / 1048576;
    char text[48];
    std::snprintf(text, sizeof text, "%lld.%02lld MB", static_cast<long long>(hundredths / 100),
                  static_cast<long long>(hundredths % 100));
    return text;
}

std::string NoRoomText(int64_t freeBytes, int64_t imageBytes) {
    return "Free space on the loaded disc is " + Megabytes(freeBytes) + ".\r\n" +
           "This data image requires " + Megabytes(imageBytes) + " of free space!";
}

} // namespace orv::iso
