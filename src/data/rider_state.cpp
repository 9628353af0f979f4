#include "data/rider_state.h"

#include "platform/core/object.h"

namespace zarvo {

RiderState::~RiderState() = default;

RiderState* FindRiderState() {
    platform::Object* zarvo = platform::Find("zarvo");
    return zarvo ? zarvo->GetComponent<RiderState>() : nullptr;
}

}  // namespace zarvo
