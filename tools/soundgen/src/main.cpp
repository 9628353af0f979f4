// soundgen: synthesises every sound of the asset catalogue into 16-bit mono WAV files.
#include <CLI/CLI.hpp>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "music.h"

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's music and sound effects"};
    std::string cataloguePath, outDir;
    // hardware_concurrency may return 0 when the count is unknown, so the default is at least two
    // threads.
    int threads = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
    app.add_option("--catalogue", cataloguePath, "asset catalogue (JSON)")->required();
    app.add_option("--out", outDir, "folder for the WAV files")->required();
    app.add_option("--threads", threads, "synthesis threads")->check(CLI::Range(1, 256));
    CLI11_PARSE(app, argc, argv);
    try {
        std::ifstream in(cataloguePath);
        if (!in) throw std::runtime_error("cannot read " + cataloguePath);
        const nlohmann::json cat = nlohmann::json::parse(in);
        struct Job {
            std::string name, kind;
        };
        std::vector<Job> jobs;
        // at() throws on a missing key, which the outer catch turns into exit code 1 before any
        // thread has started.
        for (const auto& s : cat.at("sounds")) jobs.push_back({s.at("name"), s.at("kind")});
        std::filesystem::create_directories(outDir);
        // The shared counter hands each index to exactly one thread, so jobs needs no lock; it
        // must not change once the threads run.
        std::atomic<size_t> next{0};
        std::atomic<bool> failed{false};
        auto work = [&] {
            for (size_t i = next++; i < jobs.size(); i = next++) {
                // An exception that left a thread's function would end the whole program. Catching
                // it here reports the one sound and lets the rest go on, while the flag still
                // makes the exit code 1.
                try {
                    const soundgen::Buffer b = jobs[i].kind == "music" ? soundgen::Music(jobs[i].name)
                                                                       : soundgen::Effect(jobs[i].name);
                    if (!soundgen::WriteWav(b, outDir + "/" + jobs[i].name + ".wav"))
                        throw std::runtime_error("write");
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "soundgen: %s: %s\n", jobs[i].name.c_str(), e.what());
                    failed = true;
                }
            }
        };
        std::vector<std::thread> pool;
        for (int t = 0; t < std::max(1, threads); ++t) pool.emplace_back(work);
        // Every thread must be joined before failed is read and before the locals that work refers
        // to go out of scope.
        for (auto& t : pool) t.join();
        if (failed) return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
