#pragma once
// The two sides' score figures beside the board: WHITE's below the top, BLACK's above the
// bottom, each in its side's colour.
#include "display/board_view.h"
#include "display/palette.h"

namespace velmoran {

void ShowSideScores(const BoardView& view, const Palette& palette, int white_figure,
                    int black_figure);

}  // namespace velmoran
