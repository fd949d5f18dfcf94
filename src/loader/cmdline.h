// The pieces of the engine's command line and of the loader's reports that
// need no platform: the library file name, the loader's own arguments, the
// argument trailer at the end of the executable, the joined command line,
// and bounded report formatting.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vyk {

// Texts of the loader's reports. Each report ends with a line feed, which
// FormatReport adds.
namespace msg {
inline constexpr const char* kCaption = "VYK Loader";
inline constexpr const char* kModuleFileName = "GetModuleFileName() failed => %u";
inline constexpr const char* kNoMzSignature = "Executable has no valid MZ signature";
inline constexpr const char* kNoStubSection = "Executable has no .vykstub section";
inline constexpr const char* kTempPath = "GetTempPath() failed => %u";
inline constexpr const char* kExtracting = "Error %u while extracting VYK.DLL to %s";
inline constexpr const char* kLoading = "Error %u while loading VYK.DLL %s";
inline constexpr const char* kEntryPoint =
    "Error %u while retrieving VykRunInstaller() entry point from %s";
// A part of the command line that the engine's code page cannot carry.
inline constexpr const char* kCommandLine =
    "Error %u while passing the command line to VYK.DLL: %s";
} // namespace msg

// Exit codes of the loader's own failures.
namespace exitcode {
inline constexpr int kNoPath = 255;   // own path or temporary folder
inline constexpr int kBadImage = 254; // image or stub section unusable
inline constexpr int kNoEngine = 249; // unpacking, loading or binding
} // namespace exitcode

// The engine's entry point. A 32-bit engine exports it with the decoration
// of the platform's standard API convention (@8: two 32-bit arguments); on
// 64-bit Windows there is one calling convention and no decoration.
inline constexpr const char* kEngineEntryName32 = "_VykRunInstallerA@8";
inline constexpr const char* kEngineEntryName64 = "VykRunInstallerA";
inline constexpr size_t kModulePathMax = 260;
inline constexpr size_t kReportBufferSize = 1032;
inline constexpr size_t kTempPathBufferSize = 1032;

// "Vyk-%04X.dll" with the high 16 bits of the process identifier exclusive-or
// its low 16 bits.
std::string LibraryFileName(uint32_t processId);

// The loader's own arguments: the process command line after leading spaces,
// the program name (up to the closing double quote when it starts with one,
// else up to the next space) and the spaces after it.
std::string_view OwnArguments(std::string_view commandLine);
std::u16string_view OwnArguments(std::u16string_view commandLine);

enum class TrailerEncoding { None, Ansi, Utf8, Utf16 };

struct Trailer {
    TrailerEncoding encoding = TrailerEncoding::None;
    // The text between the frames, as stored: bytes in the ANSI code page,
    // UTF-8 without its mark, or UTF-16 little-endian. Cut at the first NUL
    // character, which would otherwise end the engine's command line early.
    std::string_view text;
};

// Looks for the argument trailer in the mapped end of the executable file
// (tail holds the last size bytes of the file).
Trailer FindTrailer(const uint8_t* tail, size_t size);

// Where the mapping of the file's end starts: the 64 KiB boundary at or
// below fileSize - 64 KiB (0 for small files).
uint64_t TrailerMapOffset(uint64_t fileSize);

// "%s %s %s" of the Arguments string, the trailer text and the loader's own
// arguments, then " /d:\"%s\"" with the loader's path. The line is put
// together in UTF-16, so that no character is lost before it is converted
// for the engine (EncodeForEngine).
std::u16string BuildEngineCommandLine(std::u16string_view arguments, std::u16string_view trailer,
                                      std::u16string_view own, std::u16string_view loaderPath);

// The engine reads its command line in the system's ANSI code page, which
// lacks most characters of most scripts: a user folder "C:\Users\田中" has
// no form there. The system gives every file and folder a short (8.3) name
// as well, in plain letters, and the engine opens a file by it all the same.
class EngineCodePage {
public:
    virtual ~EngineCodePage() = default;
    // The text in the code page; false when a character has no form of its
    // own there (nothing is replaced by a look-alike or a question mark).
    virtual bool Encode(std::u16string_view text, std::string& out) const = 0;
    // The short form of an existing file or folder; false when it has none.
    virtual bool ShortPath(std::u16string_view path, std::u16string& out) const = 0;
};

// The text in the engine's code page. When it does not fit, each part of it
// (the text between spaces or tabs outside double quotes) that does not fit
// is given with the path in it shortened: after an optional switch ("/d:",
// "-log=") and an optional opening quote, the longest leading part of the
// path, ending before a backslash or at its end, that names an existing file
// or folder is replaced by its short form, so "/log:C:\Users\田中\new.log"
// still names the folder of the log to come. False when a part still does
// not fit; that part is then in failed.
bool EncodeForEngine(std::u16string_view text, const EngineCodePage& codePage, std::string& out,
                     std::u16string& failed);

// Ends a UTF-8 text before a character that was cut off at its end.
size_t WholeUtf8Length(std::string_view text);

// Formats a report into buf (kReportBufferSize characters with the
// terminator) and ends it with a line feed. The texts are UTF-8. A long text
// is cut, between characters, so that the line feed still fits; returns the
// length.
size_t FormatReport(char* buf, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;
size_t FormatReportV(char* buf, const char* format, va_list args);

// One line of the test message log: kind, caption, text and flags separated
// by tabs, with CR, LF, TAB and backslash in the texts written as \r, \n,
// \t and \\, ending in a line feed.
std::string MessageLogLine(std::string_view caption, std::string_view text, std::string_view flags);

} // namespace vyk
