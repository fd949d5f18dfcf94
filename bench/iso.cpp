// Writing the disc image (ISO 9660, Joliet and UDF trees) of a 700 MB
// project folder against copying the same bytes with a plain buffered file
// copy (what the disk itself does), in one run; and the image of a folder
// holding a sparse 5 GB file (only in the UDF tree), written end to end. Each run starts without
// the target file. The folder is generated once in the temporary folder: 60 media files of 10 MiB,
// 400 pictures of 250 KiB and 2,000 small files in 20 folders. ORVEXA_BENCH_DIR moves it to another
// disk.
#include "base/fsys.h"
#include "base/packfolder.h"
#include "iso/image.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using orv::fsys::Join;

struct Folder {
    std::string root, project, out;
    std::vector<std::string> files;
    int64_t bytes = 0;
};

void WriteBytes(Folder& f, const std::string& path, size_t size, unsigned seed) {
    std::vector<unsigned char> data(size);
    for (size_t i = 0; i < size; ++i) {
        seed = seed * 1103515245u + 12345u;
        data[i] = static_cast<unsigned char>(seed >> 16);
    }
    std::FILE* file = orv::fsys::OpenFile(path, "wb");
    if (!file || std::fwrite(data.data(), 1, size, file) != size || std::fclose(file) != 0)
        std::abort();
    f.files.push_back(path);
    f.bytes += int64_t(size);
}

Folder& TestFolder() {
    static Folder f = [] {
        Folder g;
        const char* base = std::getenv("ORVEXA_BENCH_DIR");
        g.root = Join(base && *base ? base : orv::fsys::TempFolder(), "orvexa-bench-iso");
        orv::DeleteFolderTree(g.root);
        orv::fsys::CreateDir(g.root);
        g.project = Join(g.root, "project");
        g.out = Join(g.root, "out.bin");
        orv::fsys::CreateDir(g.project);
        std::string media = Join(g.project, "media"), pictures = Join(g.project, "pictures");
        orv::fsys::CreateDir(media);
        orv::fsys::CreateDir(pictures);
        for (int i = 0; i < 60; ++i)
            WriteBytes(g, Join(media, "clip " + std::to_string(i) + ".avi"), 10 << 20, unsigned(i));
        for (int i = 0; i < 400; ++i)
            WriteBytes(g, Join(pictures, "photo " + std::to_string(i) + ".jpg"), 250 << 10,
                       unsigned(1000 + i));
        for (int d = 0; d < 20; ++d) {
            std::string dir = Join(g.project, "pages " + std::to_string(d));
            orv::fsys::CreateDir(dir);
            for (int i = 0; i < 100; ++i)
                WriteBytes(g, Join(dir, "page text " + std::to_string(i) + ".html"),
                           size_t(500 + 37 * i), unsigned(d * 100 + i));
        }
        return g;
    }();
    return f;
}

void BM_WriteImage(benchmark::State& state) {
    Folder& f = TestFolder();
    int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        orv::fsys::RemoveFile(f.out);
        state.ResumeTiming();
        orv::iso::Image image;
        image.SetLabel("BENCH");
        std::string error;
        if (!image.AddFolderContent(f.project, error))
            state.SkipWithError(error.c_str());
        orv::iso::WriteResult r = image.WriteFile(f.out);
        if (!r.ok())
            state.SkipWithError(r.message.c_str());
        written = image.Size();
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["image_MB"] = double(written) / 1e6;
}

// The same bytes, file after file, through a 1 MiB buffer into one file.
void BM_CopyFiles(benchmark::State& state) {
    Folder& f = TestFolder();
    std::vector<char> buf(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        orv::fsys::RemoveFile(f.out);
        state.ResumeTiming();
        std::FILE* out = orv::fsys::OpenFile(f.out, "wb");
        for (const std::string& path : f.files) {
            std::FILE* in = orv::fsys::OpenFile(path, "rb");
            size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
                std::fwrite(buf.data(), 1, n, out);
            std::fclose(in);
        }
        if (std::fclose(out) != 0)
            state.SkipWithError("the copy failed");
    }
    state.SetBytesProcessed(state.iterations() * f.bytes);
}

// A folder with a sparse file of 5 GB (no bytes on the disk until read)
// and a few small files; the image is written to a file end to end.
struct SparseFolder {
    std::string root, project, out;
    int64_t bytes = 0;
};

SparseFolder& Sparse() {
    static SparseFolder f = [] {
        SparseFolder g;
        const char* base = std::getenv("ORVEXA_BENCH_DIR");
        g.root = Join(base && *base ? base : orv::fsys::TempFolder(), "orvexa-bench-iso-sparse");
        orv::DeleteFolderTree(g.root);
        orv::fsys::CreateDir(g.root);
        g.project = Join(g.root, "project");
        g.out = Join(g.root, "out.iso");
        orv::fsys::CreateDir(g.project);
        std::filesystem::path video = Join(g.project, "video.vob");
        std::FILE* file = orv::fsys::OpenFile(video.string(), "wb");
        if (!file || std::fclose(file) != 0)
            std::abort();
        std::filesystem::resize_file(video, 5000000000u);
        g.bytes = 5000000000;
        for (int i = 0; i < 10; ++i) {
            std::string name = Join(g.project, "page " + std::to_string(i) + ".html");
            file = orv::fsys::OpenFile(name, "wb");
            if (!file || std::fputs("<html></html>", file) < 0 || std::fclose(file) != 0)
                std::abort();
            g.bytes += 13;
        }
        return g;
    }();
    return f;
}

void BM_WriteSparseImage(benchmark::State& state) {
    SparseFolder& f = Sparse();
    int64_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        orv::fsys::RemoveFile(f.out);
        state.ResumeTiming();
        orv::iso::Image image;
        image.SetLabel("BENCH");
        std::string error;
        if (!image.AddFolderContent(f.project, error))
            state.SkipWithError(error.c_str());
        if (image.Warnings().size() != 1)
            state.SkipWithError("the large file should be left out of the ISO 9660 trees");
        orv::iso::WriteResult r = image.WriteFile(f.out);
        if (!r.ok())
            state.SkipWithError(r.message.c_str());
        written = image.Size();
    }
    orv::fsys::RemoveFile(f.out);
    state.SetBytesProcessed(state.iterations() * f.bytes);
    state.counters["image_MB"] = double(written) / 1e6;
}

BENCHMARK(BM_WriteImage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CopyFiles)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_WriteSparseImage)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// The generated folders are removed when the run ends.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char* base = std::getenv("ORVEXA_BENCH_DIR");
    for (const char* name : {"orvexa-bench-iso", "orvexa-bench-iso-sparse"})
        orv::DeleteFolderTree(Join(base && *base ? base : orv::fsys::TempFolder(), name));
    return 0;
}
