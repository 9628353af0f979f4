#include "scenarios/runner_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace zarvo_test {

namespace {

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool HasArg(const std::vector<std::string>& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name || a.rfind(name + "=", 0) == 0) return true;
    return false;
}

}  // namespace

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zarvo-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

RunResult RunZarvo(const std::vector<std::string>& args, const std::string& script,
                   const std::vector<std::string>& env) {
    TempDir work;
    const auto scriptPath = work.path() / "script.txt";
    const auto outPath = work.path() / "out.txt";
    const auto errPath = work.path() / "err.txt";
    std::ofstream(scriptPath, std::ios::binary) << script;

    std::vector<std::string> argv{ZARVO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!HasArg(args, "--data-dir")) argv.insert(argv.end(), {"--data-dir", (work.path() / "data").string()});
    if (!HasArg(args, "--script") && !HasArg(args, "--help") && !HasArg(args, "--version"))
        argv.insert(argv.end(), {"--script", "-"});

    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& e : env) {
            if (!e.empty() && e[0] == '-')
                ::unsetenv(e.c_str() + 1);
            else
                ::putenv(const_cast<char*>(e.c_str()));
        }
        int in = ::open(scriptPath.c_str(), O_RDONLY);
        int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(err, 2);
        std::vector<char*> cargv;
        for (auto& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);
        ::execv(cargv[0], cargv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);

    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = ReadFile(outPath);
    r.err = ReadFile(errPath);
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) r.dumps.push_back(std::move(j));
    }
    return r;
}

const nlohmann::ordered_json& DumpObject(const nlohmann::ordered_json& dump, const std::string& name) {
    static const nlohmann::ordered_json none;
    for (const auto& o : dump.at("objects"))
        if (o.at("name") == name) return o;
    return none;
}

}  // namespace zarvo_test
