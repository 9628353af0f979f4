#include "platform/input/handler_list.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace platform {

namespace {

std::vector<OwnerKeyedList*>& Lists() {
    // Never freed: lists that live for the whole run are still removed from it at exit.
    static auto* lists = new std::vector<OwnerKeyedList*>;
    return *lists;
}

// A behaviour subscribes with its own this, which need not be its Component base's address.
void InstallDestroyHooks() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Lifecycle::OnComponentDestroyed([](Component& c) {
        OwnerKeyedList::ForgetOwnerEverywhere(&c);
        OwnerKeyedList::ForgetOwnerEverywhere(dynamic_cast<const void*>(&c));
    });
    Lifecycle::OnObjectDestroyed([](Object& o) { OwnerKeyedList::ForgetOwnerEverywhere(&o); });
}

}  // namespace

OwnerKeyedList::OwnerKeyedList() {
    InstallDestroyHooks();
    Lists().push_back(this);
}

OwnerKeyedList::~OwnerKeyedList() {
    std::erase(Lists(), this);
}

void OwnerKeyedList::ForgetOwnerEverywhere(const void* owner) {
    // A list's Remove never adds or drops lists, so the walk is safe.
    for (OwnerKeyedList* list : Lists()) list->Remove(owner);
}

}  // namespace platform
