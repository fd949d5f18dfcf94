#include "sign/tempfile.h"

#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace orv::sign {

std::FILE* CreateFileBeside(const std::string& target, std::string& path) {
    // mkstemp creates the file with O_CREAT | O_EXCL, which fails on any
    // existing name, a symbolic link included.
    std::string pattern = target + ".signing-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return nullptr;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    path = name.data();
    return f;
}

} // namespace orv::sign
