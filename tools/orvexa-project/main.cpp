// orvexa-project: a command-line view of project files.
//
//   orvexa-project [--codepage N] COMMAND ...
//       --codepage reads and writes texts of the legacy form in code page N
//       (natively 1252 unless given; on Windows the machine's);
//
//   orvexa-project dump FOLDER_OR_FILE
//       prints the project settings, the page table and every page's object
//       tree with kinds, paths and action lists;
//   orvexa-project roundtrip IN OUT
//       reads a project with every page parsed into objects and writes it
//       back from the model (no page record is copied as bytes), keeping the
//       header key and the file's form so the two files can be compared
//       byte for byte;
//   orvexa-project from-template PAGE_TEMPLATE FOLDER
//       writes FOLDER\autorun.aru: a project of one page "Main" made from a
//       page template file, captioned with the template's file name, as a
//       new page made from that template in the editor.
//
// A damaged file gives its message on stderr and exit code 1.
#include "base/codepage.h"
#include "base/console.h"
#include "base/fsys.h"
#include "base/path.h"
#include "base/report.h"
#include "model/dump.h"
#include "model/page_template.h"
#include "model/project.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::model;

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: orvexa-project [--codepage N] dump FOLDER_OR_FILE\n"
                 "       orvexa-project [--codepage N] roundtrip IN OUT\n"
                 "       orvexa-project [--codepage N] from-template PAGE_TEMPLATE FOLDER\n");
    return 2;
}

// A folder stands for the project file in it.
std::string ProjectFileOf(const std::string& path) {
    if (fsys::DirectoryExists(path))
        return fsys::Join(path, kProjectFileName);
    return path;
}

bool Load(TAuProject& project, const std::string& file, Reporter& r) {
    ProjectReadOptions o;
    o.readSummaries = true; // and nobody is asked for a password
    return ReadProjectFile(project, file, r, o);
}

void Print(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int Dump(const std::string& path) {
    StderrReporter r;
    std::string file = ProjectFileOf(path);
    TAuProject project;
    if (!Load(project, file, r))
        return 1;
    Print(DumpProject(project));
    for (size_t i = 0; i < project.Pages.size(); ++i) {
        Print("Page [" + std::to_string(i) + "] \"" + project.Pages[i]->Name + "\"\n");
        TPageRecord page;
        if (!ReadProjectPage(project, static_cast<int>(i), file, page, r))
            return 1;
        Print(DumpPage(page));
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

int RoundTrip(const std::string& in, const std::string& out) {
    StderrReporter r;
    std::string file = ProjectFileOf(in);
    TAuProject project;
    if (!Load(project, file, r))
        return 1;
    for (size_t i = 0; i < project.Pages.size(); ++i) {
        TPageRecord page;
        if (!ReadProjectPage(project, static_cast<int>(i), file, page, r))
            return 1;
        // The record goes out from the parsed page, not from the file's bytes;
        // the summary stays as it was read.
        auto cache = std::make_unique<MemoryStream>();
        if (!WritePageRecord(*cache, page, r))
            return 1;
        project.Pages[i]->Cache = std::move(cache);
    }
    ProjectWriteOptions o;
    o.reuseHeader = true;
    if (!WriteProjectFile(project, ProjectFileOf(out), "", r, o))
        return 1;
    std::printf("%zu pages written\n", project.Pages.size());
    return 0;
}

int FromTemplate(const std::string& templateFile, const std::string& folder) {
    StderrReporter r;
    auto page = MakeBlankPage(ExtractFileName(templateFile));
    if (!LoadPageTemplate(templateFile, *page, r))
        return 1;
    TAuProject project;
    auto entry = std::make_unique<TFormData>();
    entry->Name = "Main";
    if (!StorePageInCache(*entry, *page, r))
        return 1;
    project.Pages.push_back(std::move(entry));
    if (!fsys::DirectoryExists(folder) && !fsys::CreateDir(folder)) {
        std::fprintf(stderr, "cannot create %s\n", folder.c_str());
        return 1;
    }
    return WriteProjectFile(project, fsys::Join(folder, kProjectFileName), "", r) ? 0 : 1;
}

int Run(int argc, const char* const* argv) {
    if (argc >= 3 && std::string(argv[1]) == "--codepage") {
        char* end = nullptr;
        const long cp = std::strtol(argv[2], &end, 10);
        if (*end != '\0' || cp <= 0 || cp > 65535 || !SetLegacyCodePage(static_cast<int>(cp))) {
            std::fprintf(stderr, "unknown code page %s\n", argv[2]);
            return 2;
        }
        argc -= 2;
        argv += 2;
    }
    if (argc == 3 && std::string(argv[1]) == "dump")
        return Dump(argv[2]);
    if (argc == 4 && std::string(argv[1]) == "roundtrip")
        return RoundTrip(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "from-template")
        return FromTemplate(argv[2], argv[3]);
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = orv::CommandLineArguments(argc, argv);
    std::vector<const char*> pointers;
    for (const std::string& a : args)
        pointers.push_back(a.c_str());
    return Run(static_cast<int>(pointers.size()), pointers.data());
}
