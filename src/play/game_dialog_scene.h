#pragma once
// The game's questions are asked on the line of the side to move, in the game's colours,
// with the game's sound, and a computer's answer stands for the shortest thinking time.
#include "dialogs/game_dialogs.h"

namespace velmoran {

DialogScene GameDialogScene();

}  // namespace velmoran
