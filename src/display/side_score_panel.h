#pragma once
// The two sides' score figures beside the board: WHITE's below the top, BLACK's above the
// bottom, each in its side's colour.
namespace velmoran {

void ShowSideScores(int white_figure, int black_figure);

}  // namespace velmoran
