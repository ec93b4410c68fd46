#include "tools/engine/bench_positions.h"

#include "core/game_state.h"
#include "play/game_position.h"

namespace velmoran {

const std::vector<BenchPosition>& BenchPositions() {
  static const std::vector<BenchPosition> positions = {
      {"initial",
       {"...BBB...", "....B....", "....W....", "B...W...B", "BBWWKWWBB", "B...W...B", "....W....",
        "....B....", "...BBB..."},
       1,
       false},
      {"initial-assists",
       {"...BBB...", "....B....", "....W....", "B...W...B", "BBWWKWWBB", "B...W...B", "....W....",
        "....B....", "...BBB..."},
       1,
       true},
      // Both sides developed, one WHITE man taken, the king still on the throne.
      {"opening",
       {"...BB....", "....B.B..", "..W.W....", "B....W..B", "BBW.K.WBB", "B..W....B", "....W....",
        ".B..B....", "...B.B..."},
       1,
       false},
      // Two WHITE men and two BLACK men gone, the king off the throne, BLACK to move.
      {"middle",
       {"...B.B...", "..B......", "....W.B..", "B.W.....B", ".B.W.KW.B", "B...W..B.", "..B......",
        "....B.W..", "...B.B..."},
       2,
       false},
      // Few pieces left, the king boxed in below the throne, KingAssists on.
      {"late",
       {"....B....", "..B....B.", "...W.....", ".B....W..", "B.......B", "..W.KB...", ".B.....W.",
        "...BB....", ".....B..."},
       1,
       true},
  };
  return positions;
}

void SetUpBenchPosition(const BenchPosition& position) {
  Game.Rows = 9;
  Game.Cols = 9;
  Game.GameBoard = Position{};
  for (int r = 1; r <= 9; ++r) {
    for (int c = 1; c <= 9; ++c) {
      const int16_t code = CellFromLetter(position.rows[r - 1][c - 1]);
      Game.GameBoard[r][c] = code;
      if (code == WHITE_KING) {
        Game.GameBoard[0][KING_ROW] = static_cast<int16_t>(r);
        Game.GameBoard[0][KING_COL] = static_cast<int16_t>(c);
      }
    }
  }
  Game.ThroneRow = 5;
  Game.ThroneCol = 5;
  CountPieces();
  Game.SideToMove = static_cast<int16_t>(position.side_to_move);
  Game.KingAssists = AsFlag(position.king_assists);
}

}  // namespace velmoran
