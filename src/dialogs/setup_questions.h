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
void AskHomeRow(const Palette& palette, Flag& white_home_at_bottom);
// True when the king may take part in captures.
bool AskKingOption(const Palette& palette);
// "KING CAN CAPTURE" at the top right when the king may, else blanks.
void ShowKingOption(const Palette& palette, bool king_assists);
// The difficulty level, 1 to max_level.
int AskLevel(const Palette& palette, int max_level);

}  // namespace velmoran
