// Signing a 100 MB program with data after its last section (a single-file
// menu's shape), against plain SHA-256 of the same file: signing reads,
// hashes and writes the file once, so it should cost little more.
#include "sign/sign.h"
#include "base/fsys.h"

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Only these 100 MiB of overlay count as bytes processed; the launcher in front of them is left
// out of the rates.
constexpr size_t kOverlay = 100u << 20;

struct Fixture {
    std::string dir, exe, pfx;
    orv::sign::IdentityPtr identity;

    // Needs the openssl command and a shell: it makes a self-signed code-signing certificate,
    // packs it into a PFX with the password bench, and aborts on any failure before writing the
    // file.
    Fixture() {
        dir = orv::fsys::TempFolder() + "/orvexa-bench-sign";
        orv::fsys::CreateDir(dir);
        exe = dir + "/big.exe";
        pfx = dir + "/signer.pfx";
        std::string cmd = "cd '" + dir +
                          "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout k.pem -out c.pem "
                          "-days 30 -subj /CN=Bench -addext extendedKeyUsage=codeSigning "
                          ">/dev/null 2>&1 && openssl pkcs12 -export -in c.pem -inkey k.pem "
                          "-out signer.pfx -passout pass:bench >/dev/null 2>&1";
        if (std::system(cmd.c_str()) != 0)
            std::abort();
        identity = std::move(orv::sign::LoadPfx(pfx, "bench").identity);
        if (!identity)
            std::abort();
        std::vector<uint8_t> launcher;
        if (!orv::fsys::ReadFileBytes(ORVEXA_BENCH_DATA "/pe/launcher.exe", 1 << 20, launcher))
            std::abort();
        std::FILE* f = orv::fsys::OpenFile(exe, "wb");
        std::fwrite(launcher.data(), 1, launcher.size(), f);
        std::mt19937 rng(7);
        std::vector<uint32_t> block(1 << 18);
        // Each block is 2^18 words of 4 bytes, 1 MiB, so 100 blocks write exactly kOverlay; the
        // fixed seed gives the same bytes on every run.
        for (size_t done = 0; done < kOverlay; done += block.size() * 4) {
            for (uint32_t& v : block)
                v = rng();
            std::fwrite(block.data(), 4, block.size(), f);
        }
        std::fclose(f);
    }
};

// The static local builds the fixture once, on first use, and both benchmarks share it.
Fixture& Get() {
    static Fixture f;
    return f;
}

void BM_SignFile(benchmark::State& state) {
    Fixture& f = Get();
    for (auto _ : state) {
        std::string message;
        // A failed signing skips the benchmark with SignFile's own message.
        if (!orv::sign::SignFile(f.exe, *f.identity, {}, message))
            state.SkipWithError(message.c_str());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kOverlay));
}
BENCHMARK(BM_SignFile)->Unit(benchmark::kMillisecond);

void BM_Sha256File(benchmark::State& state) {
    Fixture& f = Get();
    std::vector<uint8_t> buf(1 << 20);
    // Opening the file and setting up the digest context are inside the loop, as signing has to do
    // them too, reading in 1 MiB chunks until fread returns zero.
    for (auto _ : state) {
        std::FILE* in = orv::fsys::OpenFile(f.exe, "rb");
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        EVP_DigestInit_ex(md, EVP_sha256(), nullptr);
        size_t n;
        while ((n = std::fread(buf.data(), 1, buf.size(), in)) > 0)
            EVP_DigestUpdate(md, buf.data(), n);
        unsigned char out[32];
        unsigned len = 0;
        EVP_DigestFinal_ex(md, out, &len);
        EVP_MD_CTX_free(md);
        std::fclose(in);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(kOverlay));
}
BENCHMARK(BM_Sha256File)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
