// The arithmetic of a disc's free space against an image's size, in 64
// bits: a DVD's free blocks times the block size do not fit 32 bits.
#pragma once

#include <cstdint>
#include <string>

namespace orv::iso {

// Free bytes of a disc: its free blocks times the bytes of a block.
int64_t FreeBytes(int64_t freeBlocks, int64_t blockSize);
// Bytes as megabytes (of 1,048,576 bytes) with two decimals and " MB".
std::string Megabytes(int64_t bytes);
// The two lines shown when an image does not fit a disc: the free space
// and the space the image needs, joined by CR LF.
std::string NoRoomText(int64_t freeBytes, int64_t imageBytes);

} // namespace orv::iso
