#pragma once

#include <memory>

namespace zarvo {

/// Expires with its owner. A callback that may outlive the owner (a tween that belongs to no
/// object, a service answer) keeps Watch() and checks it first. A copy gets a guard of its own.
class LifeGuard {
public:
    LifeGuard() = default;
    LifeGuard(const LifeGuard&) : alive_(std::make_shared<bool>(true)) {}
    LifeGuard& operator=(const LifeGuard&) { return *this; }
    std::weak_ptr<bool> Watch() const { return alive_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace zarvo
