// The disc drives, through the platform's disc-writing service (IMAPI2,
// driven through its automation interfaces). The burning window sees only
// this interface; tests and machines without the service see no devices.
#pragma once

#include "iso/image.h"

#include <atomic>
#include <cstdint>
#include <functional>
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

// A failure while writing or erasing: of the drive itself, or of the
// system (the service's objects or the worker's apartment could not be
// made). The window words each kind differently.
struct DeviceError {
    enum class Kind { Device, System };
    Kind kind = Kind::Device;
    long code = 0;       // the platform's result code
    std::string message; // what failed
    std::string device;  // the drive's name
    std::string detail;  // the result code in hexadecimal
};

// The stages of a disc write around the data, reported as they begin: the
// lead-in before the first data, then the track closed and the lead-out
// written; a disc written in place has no lead-in and lead-out and gets
// its volume updated after the data instead.
enum class WriteStage { LeadIn, ClosingTrack, LeadOut, UpdatingVolume };
using StageFn = std::function<void(WriteStage)>;

// How an erase ended: done, refused before it began (no change to the
// disc), or failed on the way.
enum class EraseResult { Done, NotStarted, Failed };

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
    // the bytes the drive has taken (progress returning false cancels) and
    // stage as the drive moves on. A failure of the drive or the system
    // fills error; one of a source file or a cancel does not.
    virtual iso::WriteResult Write(iso::Image& image, int32_t speed,
                                   const iso::ProgressFn& progress, const StageFn& stage,
                                   DeviceError& error) = 0;
    // After a successful Write: whether the drive read the data back and
    // found it as written.
    virtual bool Verified() = 0;
    // Calls started once the erase itself begins.
    virtual EraseResult QuickErase(const std::function<void()>& started, DeviceError& error) = 0;
};

class DeviceService {
public:
    virtual ~DeviceService() = default;
    // Missing: the service's objects cannot be created. NoDevices: the
    // service refuses to list the drives. Either way there are no devices,
    // and images can still be saved as files.
    enum class StartResult { Ready, Missing, NoDevices };
    virtual StartResult Start() = 0;
    virtual int Count() = 0;
    virtual Device* At(int index) = 0;
};

// The platform's service. Needs COM initialised on the calling thread.
std::unique_ptr<DeviceService> MakeDiscService();

} // namespace orv::burn
