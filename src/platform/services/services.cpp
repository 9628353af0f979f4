/*
 * Keeps one process-wide queue of answers, plus the data folder and names given to Init. Post
 * appends, Update takes from the front, and Shutdown drops what is left.
 */
#include "platform/services/services.h"

#include <deque>
#include <utility>

namespace platform {

void CloseLeaderboardStore();

namespace {

struct Queue {
    std::deque<std::function<void()>> answers;
    std::string dataDir;
    ServiceIdentity identity;
};

Queue& Q() {
    static Queue q;
    return q;
}

}  // namespace

void Services::Init(const std::string& dataDir, const ServiceIdentity& identity) {
    // Compared before the new folder is stored, so repeating Init with the same folder leaves the
    // store open.
    if (dataDir != Q().dataDir) CloseLeaderboardStore();
    Q().dataDir = dataDir;
    Q().identity = identity;
}

const ServiceIdentity& Services::Identity() {
    return Q().identity;
}

const std::string& Services::DataDir() {
    return Q().dataDir;
}

void Services::Post(std::function<void()> answer) {
    Q().answers.push_back(std::move(answer));
}

int Services::Pending() {
    return static_cast<int>(Q().answers.size());
}

void Services::Update() {
    // Only what was queued before this frame: an answer that asks again is answered next frame.
    auto due = Q().answers.size();
    // The empty check matters when an answer calls Shutdown, which clears the queue before due is
    // reached.
    for (std::size_t i = 0; i < due && !Q().answers.empty(); ++i) {
        auto answer = std::move(Q().answers.front());
        Q().answers.pop_front();
        if (answer) answer();
    }
}

void Services::Shutdown() {
    Q().answers.clear();
    CloseLeaderboardStore();
}

}  // namespace platform
