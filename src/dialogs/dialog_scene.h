#pragma once
// What a game's question is asked with: the board's shape and the colours (for the mover's
// line), the side to move, the sound switch, and how long an answer stands.
#include <functional>

#include "core/side.h"
#include "display/board_view.h"
#include "display/palette.h"

namespace velmoran {

struct DialogScene {
  BoardView view;
  Palette palette;
  Side mover = Side::WHITE;
  bool sound_on = true;
  double answer_seconds = 1.0;
};

// The scene as it stands at the moment it is asked for. A question reads it again after
// each wait: the command keys may change the sides' colours, the sound or the thinking
// time while it waits, and what it writes and sounds next follows them.
using SceneNow = std::function<DialogScene()>;

}  // namespace velmoran
