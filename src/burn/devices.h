// The disc drives, through the platform's disc-writing service (IMAPI2,
// driven through its automation interfaces). The burning window sees only
// this interface; tests and machines without the service see no devices.
#pragma once

#include "iso/image.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace orv::burn {

// The loaded disc as the drive reports it.
struct MediaInfo {
    int type = 0;            // the platform's physical media type; 0 = no disc
    bool writable = false;   // blank, or a disc written in place (DVD+RW, DVD-RAM)
    bool rewritable = false; // a disc that can be erased
    bool canErase = false;   // the drive can erase this kind of disc
    int64_t freeBlocks = 0;  // 2048-byte blocks
};

// A failure of the drive while writing or erasing.
struct DeviceError {
    long code = 0;       // the platform's result code
    std::string message; // what failed
    std::string device;  // the drive's name
    std::string detail;  // the result code in hexadecimal
};

class Device {
public:
    virtual ~Device() = default;
    virtual bool IsWriter() = 0;
    virtual std::string Name() = 0;
    // Write speeds in sectors per second; empty when the drive reports
    // none (no disc loaded, for one).
    virtual std::vector<int32_t> WriteSpeeds() = 0;
    // A speed as a multiple of the base speed of the loaded kind of disc.
    virtual double SpeedFactor(int32_t sectorsPerSecond) = 0;
    virtual MediaInfo RefreshMedia() = 0;
    virtual bool Eject() = 0;
    virtual bool CloseTray() = 0;

    // Both run on a worker thread and block until done. Write streams the
    // image to the disc at speed (0: the fastest), calling progress with
    // the bytes the drive has taken; progress returning false cancels.
    virtual iso::WriteResult Write(iso::Image& image, int32_t speed,
                                   const iso::ProgressFn& progress, DeviceError& error) = 0;
    virtual bool QuickErase(DeviceError& error) = 0;
};

class DeviceService {
public:
    virtual ~DeviceService() = default;
    // False when the service is missing or refuses: then there are no
    // devices, and images can still be saved as files.
    virtual bool Start() = 0;
    virtual int Count() = 0;
    virtual Device* At(int index) = 0;
};

// The platform's service. Needs COM initialised on the calling thread.
std::unique_ptr<DeviceService> MakeDiscService();

} // namespace orv::burn
