// libFuzzer target: the preference store's open path on arbitrary file bytes
// (the seeds are real stores). Opening must never crash; the store it gives
// must work: a value written is read back, and kept if the store keeps progress.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/prefs.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("gloopa_fuzz_prefs_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
    const fs::path file = dir / "prefs.db";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    bool kept = false;
    {
        auto p = platform::Prefs::Open(file.string());
        (void)p->GetInt("CurrentLevel");
        (void)p->GetString("LastLevel");
        p->SetInt("CurrentLevel", 42);
        if (p->GetInt("CurrentLevel") != 42) std::abort();
        kept = p->KeepsProgress();
    }
    if (kept && platform::Prefs::Open(file.string())->GetInt("CurrentLevel") != 42) std::abort();
    return 0;
}
