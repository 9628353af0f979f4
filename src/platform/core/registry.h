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
    using List_ = std::vector<Registered*>;

public:
    /// Every live instance, in no particular order, as T*; valid until one is made or freed.
    /// The list holds the base part, which exists while T is still being built, and turns it
    /// into T* only when read, once every instance is whole.
    class View {
    public:
        class Iterator {
        public:
            explicit Iterator(typename List_::const_iterator at) : at_(at) {}
            T* operator*() const { return static_cast<T*>(*at_); }
            Iterator& operator++() {
                ++at_;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return at_ != other.at_; }

        private:
            typename List_::const_iterator at_;
        };
        explicit View(const List_& list) : list_(list) {}
        Iterator begin() const { return Iterator(list_.begin()); }
        Iterator end() const { return Iterator(list_.end()); }
        std::size_t size() const { return list_.size(); }
        bool empty() const { return list_.empty(); }

    private:
        const List_& list_;
    };
    static View All() { return View(List()); }

protected:
    Registered() { Join(); }
    Registered(const Registered&) { Join(); }
    Registered& operator=(const Registered&) { return *this; }
    ~Registered() {
        auto& list = List();
        if (slot_ >= list.size()) return;
        list[slot_] = list.back();
        list[slot_]->slot_ = slot_;
        list.pop_back();
    }

private:
    // Called while T is not built yet: a cast to T* here would be undefined.
    void Join() {
        slot_ = List().size();
        List().push_back(this);
    }
    static List_& List() {
        static List_ list;
        return list;
    }
    std::size_t slot_ = 0;
};

}  // namespace platform
