#pragma once
// The board on the screen: squares, pieces, piece counts and the side panel.
#include "core/board.h"

namespace velmoran {

struct FigureLines {
  int top = 4;
  int bottom = 18;
};

// Recounts the position's piece counts, draws every square and the two counts.
void DrawBoard(Position& board);
void DrawSquare(const Position& board, int row, int col);
void ShowLevelBoard(int level);
FigureLines ScoreLines();
// Shows or clears the countdown of a declined draw.
void ShowSidePanel();

}  // namespace velmoran
