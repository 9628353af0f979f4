/*
 * Starts the game binary as a child process, feeds it a script on stdin and returns its exit code,
 * output and parsed dumps. Output goes to files and is read after the child has ended, so a long
 * dump cannot fill a pipe and stall the run. Tests then pick objects out of a dump by name.
 */
#include "scenarios/runner_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/temp_folder.h"

namespace zarvo_test {

namespace {

bool HasArg(const std::vector<std::string>& args, const std::string& name) {
    for (const auto& a : args)
        if (a == name || a.rfind(name + "=", 0) == 0) return true;
    return false;
}

}  // namespace

RunResult RunZarvo(const std::vector<std::string>& args, const std::string& script,
                   const std::vector<std::string>& env) {
    testsupport::TempFolder work("run");
    const auto scriptPath = work.path() / "script.txt";
    const auto outPath = work.path() / "out.txt";
    const auto errPath = work.path() / "err.txt";
    // The temporary stream closes at the semicolon, so the script is written out before the fork.
    std::ofstream(scriptPath, std::ios::binary) << script;

    std::vector<std::string> argv{ZARVO_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    if (!HasArg(args, "--data-dir")) argv.insert(argv.end(), {"--data-dir", (work.path() / "data").string()});
    if (!HasArg(args, "--script") && !HasArg(args, "--help") && !HasArg(args, "--version"))
        argv.insert(argv.end(), {"--script", "-"});

    pid_t pid = ::fork();
    if (pid == 0) {
        // This changes the child's environment alone. An entry is NAME=value to set or -NAME to
        // unset.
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
    // A child killed by signal 11 gives 139; one whose execv failed gives 127.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = testsupport::ReadFile(outPath);
    r.err = testsupport::ReadFile(errPath);
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        // Parsing without exceptions lets plain log lines pass by. A bare number is valid JSON
        // too, hence the object check.
        auto j = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!j.is_discarded() && j.is_object()) r.dumps.push_back(std::move(j));
    }
    return r;
}

// The first match wins. The reference points into dump, or at a shared null when no object has the
// name.
const nlohmann::ordered_json& DumpObject(const nlohmann::ordered_json& dump, const std::string& name) {
    static const nlohmann::ordered_json none;
    for (const auto& o : dump.at("objects"))
        if (o.at("name") == name) return o;
    return none;
}

}  // namespace zarvo_test
