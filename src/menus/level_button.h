#pragma once

#include "platform/core/behaviour.h"
#include "platform/core/describe.h"

namespace zarvo {

/// On each level card: a tap on an open card stores its level and goes to the level's comic.
class LevelButton : public platform::Cloneable<LevelButton, platform::Behaviour> {
public:
    /// The card's level, 1 to 8.
    int level = 1;

    /// A press released over the card. It counts only with a finger on the screen (the mouse
    /// is one on the desktop), not over a button drawn above the card, and not on a locked card.
    void OnMouseUpAsButton() override;

    ZARVO_DESCRIBE(LevelButton, level)
};

}  // namespace zarvo
