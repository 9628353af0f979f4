#pragma once

#include <cstddef>
#include <vector>

namespace platform {

/// Keeps a list of every live T (T derives from Registered<T>): an engine module walks the
/// components of one kind each frame instead of casting every component of every object.
/// Joining on construction (copies too) and leaving on destruction; the list keeps no order.
/// Main thread only.
template <class T>
class Registered {
public:
    /// Every live instance, in no particular order; valid until one is made or freed.
    static const std::vector<T*>& All() { return List(); }

protected:
    Registered() { Join(); }
    Registered(const Registered&) { Join(); }
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() {
        auto& list = List();
        if (slot_ >= list.size()) return;
        list[slot_] = list.back();
        static_cast<Registered*>(list[slot_])->slot_ = slot_;
        list.pop_back();
    }

private:
    void Join() {
        slot_ = List().size();
        List().push_back(static_cast<T*>(this));
    }
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
    std::size_t slot_ = 0;
};

}  // namespace platform
