#pragma once
// The questions before a game. Each shows its question and hands the answer back; the
// caller records it.
#include "core/board.h"
#include "display/palette.h"

namespace velmoran {

struct BoardSize {
  int rows = 9;
  int cols = 9;
};
// The board's size, 9 by 9; the mouse pointer is hidden for the questions.
BoardSize SetBoardSize();
// Whether WHITE's home row is drawn at the bottom of the screen. The setting is cleared
// while the question waits and set the moment it is answered: a command key during the
// pause after the answer already draws with it.
void AskHomeRow(const Palette& palette, bool& white_home_at_bottom);
// True when the king may take part in captures. The question sounds a tone when the sound
// is on, as does the level's.
bool AskKingOption(const Palette& palette, bool sound_on);
// "KING CAN CAPTURE" at the top right when the king may, else blanks.
void ShowKingOption(const Palette& palette, bool king_assists);
// The difficulty level, 1 to max_level. The question is asked again after a key that is
// none of the levels, with its tone as `sound_on` stands then (the sound key may switch it
// while the question waits).
int AskLevel(const Palette& palette, const bool& sound_on, int max_level);

}  // namespace velmoran
