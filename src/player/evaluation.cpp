#include "player/evaluation.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "rules/position.h"
#include "shell/game_state.h"

namespace velmoran {
namespace {

constexpr int kWon = 32767;
constexpr int kOpenRoads = 32766;  // two or more free roads from the king to an edge
constexpr int kOpenRoad = 32765;   // exactly one

// Bits lo..hi of a word (empty when hi < lo).
uint32_t Span(int lo, int hi) {
  if (hi < lo) return 0;
  return ((2u << hi) - 1) & ~((1u << lo) - 1);
}

// BLACK's pull towards the king: 1000 for a man beside it, otherwise 280 less ten a
// step of distance, less 500 more when the man stands on one of the king's lines.
int Closeness(const FastLevel& f, int kr, int kc) {
  int sum = 0;
  for (int r = 1; r <= Game.Rows; ++r) {
    uint32_t men = f.black_row[r];
    const int dr = std::abs(r - kr);
    while (men != 0) {
      const int c = std::countr_zero(men);
      men &= men - 1;
      const int dc = std::abs(c - kc);
      if (dr + dc == 1) {
        sum += 1000;
      } else {
        sum += 280 - 10 * (dr + dc) - ((dr == 0 || dc == 0) ? 500 : 0);
      }
    }
  }
  return sum;
}

// Roads from the king to the edge with no piece of either side on them (BLOCKED squares
// do not close a road).
int OpenRoads(const FastLevel& f, int kr, int kc) {
  const uint32_t column = f.piece_col[kc];
  const uint32_t row = f.white_row[kr] | f.black_row[kr];
  return ((column & Span(1, kr - 1)) == 0) + ((column & Span(kr + 1, Game.Rows)) == 0) +
         ((row & Span(1, kc - 1)) == 0) + ((row & Span(kc + 1, Game.Cols)) == 0);
}

}  // namespace

int EvaluateSide(int level, int side) {
  const auto& header = Game.BoardStack[level][0];
  const int kr = header[KING_ROW];
  const int kc = header[KING_COL];
  if (kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols) return side == WHITE ? kWon : -kWon;
  if (!IsOnBoard(kr, kc)) return side == BLACK ? kWon : -kWon;
  const FastLevel& f = FastLevels[level];
  int value = Game.Mobility[side];
  if (side == BLACK) value += Closeness(f, kr, kc);
  const int roads = OpenRoads(f, kr, kc);
  if (roads >= 2) return side == WHITE ? kOpenRoads : value;
  if (roads == 1) return side == WHITE ? kOpenRoad : value;
  const int own = side == WHITE ? header[WHITE_COUNT] : header[BLACK_COUNT];
  const int opp = side == WHITE ? header[BLACK_COUNT] : header[WHITE_COUNT];
  const int material = 16 * own - 9 * opp;
  return value + (side == WHITE ? 10 * material : material);
}

int EvaluateLeaf(int level) {
  const int s = Game.LevelSide[level];
  const int own = EvaluateSide(level, s);
  if (std::abs(own) == kWon) return own;
  const int other = EvaluateSide(level, Opponent(s));
  if (std::abs(other) == kWon) return -other;
  // An open road against a negative BLACK value would pass 32766: only a decided game
  // may read as +-32767.
  return std::clamp(own - other, -(kWon - 1), kWon - 1);
}

void PrepareLevelOne() {
  LoadGamePosition();
  CopyLevelDown(1);
}

void ComputeSideFigures() {
  // Each side's move count with that side to move; two switches bring SideToMove back.
  for (int round = 0; round < 2; ++round) {
    Game.SideToMove = static_cast<int16_t>(Opponent(Game.SideToMove));
    PrepareLevelOne();
    GenerateMoves(1);
    Game.Mobility[Game.SideToMove] = Game.MoveCount(1);
  }
  for (int side = WHITE; side <= BLACK; ++side)
    Game.SideScore[side] = static_cast<int16_t>(EvaluateSide(1, side));
}

int SideScoreFigure(int side) {
  // BLACK's figure is shown raised, so that the opening reads 2951.
  constexpr int kBlackFigureOffset = 2896;
  return side == BLACK ? Game.SideScore[BLACK] + kBlackFigureOffset : Game.SideScore[side];
}

}  // namespace velmoran
