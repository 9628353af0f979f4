/*
 * Finds the player's rider by object name and reports which scene object carries it.
 */
#include "data/rider_state.h"

#include "platform/core/object.h"

namespace zarvo {

RiderState::~RiderState() = default;

std::string RiderState::name() const {
    // RiderState is no component itself, so this casts across to the component base beside it;
    // without one, or unattached, the name is empty.
    const auto* component = dynamic_cast<const platform::Component*>(this);
    return component && component->attached() ? component->object().name : std::string();
}

RiderState* FindRiderState() {
    platform::Object* zarvo = platform::Find("zarvo");
    return zarvo ? zarvo->GetComponent<RiderState>() : nullptr;
}

}  // namespace zarvo
