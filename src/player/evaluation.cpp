#include "player/evaluation.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "core/game_state.h"
#include "rules/bit_count.h"
#include "rules/fast_board.h"
#include "rules/move_generation.h"
#include "rules/position.h"

namespace velmoran {
namespace {

constexpr int kWon = 32767;
constexpr int kOpenRoads = 32766;  // two or more free roads from the king to an edge
constexpr int kOpenRoad = 32765;   // exactly one

// Sum of the set bit indices of a line mask (bits 0..9).
constexpr std::array<uint8_t, 1024> kIndexSum = [] {
  std::array<uint8_t, 1024> t{};
  for (int m = 1; m < 1024; ++m)
    t[m] = static_cast<uint8_t>(t[m & (m - 1)] + std::countr_zero(unsigned(m)));
  return t;
}();

// BLACK's pull towards the king: 1000 for a man beside it, otherwise 280 less ten a
// step of distance, less 500 more when the man stands on one of the king's lines.
// Summed a row at a time: every man first as 280 - 10 * distance, then the king's
// lines take 500 off and the four squares beside the king turn -230 into 1000.
int Closeness(const FastLevel& f, int kr, int kc) {
  const uint32_t king_bit = 1u << kc;
  const uint32_t left = king_bit - 1;
  const uint32_t right = 1023u & ~(left | king_bit);
  const uint32_t beside = (king_bit << 1) | (king_bit >> 1);
  int sum = 0;
  for (int r = 1; r <= Game.Rows; ++r) {
    const uint32_t men = f.black_row[r];
    const int dr = std::abs(r - kr);
    const uint32_t lo = men & left, hi = men & right;
    const int n = LineBits(men);
    const int distance = kc * LineBits(lo) - kIndexSum[lo] + kIndexSum[hi] - kc * LineBits(hi);
    const int in_column = static_cast<int>(men >> kc & 1u);
    const int in_line = dr == 0 ? n : in_column;
    const int adjacent = dr == 0 ? LineBits(men & beside) : (dr == 1 ? in_column : 0);
    sum += n * (280 - 10 * dr) - 10 * distance - 500 * in_line + 1230 * adjacent;
  }
  return sum;
}

// Roads from the king to the edge with no piece of either side on them (BLOCKED squares
// do not close a road).
int OpenRoads(const FastLevel& f, int kr, int kc) {
  const uint32_t column = f.white_col[kc] | f.black_col[kc];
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
  int value = Game.Mobility.slots[side];
  if (side == BLACK) value += Closeness(f, kr, kc);
  const int roads = OpenRoads(f, kr, kc);
  if (roads >= 2) return side == WHITE ? kOpenRoads : value;
  if (roads == 1) return side == WHITE ? kOpenRoad : value;
  const int own = side == WHITE ? header[WHITE_COUNT] : header[BLACK_COUNT];
  const int opp = side == WHITE ? header[BLACK_COUNT] : header[WHITE_COUNT];
  const int material = 16 * own - 9 * opp;
  return value + (side == WHITE ? 10 * material : material);
}

// Both sides' values with the king's roads looked at once; the same as EvaluateSide for
// each side.
int EvaluateLeaf(int level) {
  const int s = Game.LevelSide[level];
  const auto& header = Game.BoardStack[level][0];
  const int kr = header[KING_ROW];
  const int kc = header[KING_COL];
  if (kr == 1 || kr == Game.Rows || kc == 1 || kc == Game.Cols) return s == WHITE ? kWon : -kWon;
  if (!IsOnBoard(kr, kc)) return s == BLACK ? kWon : -kWon;
  if (s != WHITE && s != BLACK) return std::clamp(EvaluateSide(level, s), -kWon, kWon);
  const FastLevel& f = FastLevels[level];
  const int roads = OpenRoads(f, kr, kc);
  const int white_men = header[WHITE_COUNT];
  const int black_men = header[BLACK_COUNT];
  const int white = roads >= 2 ? kOpenRoads
                    : roads == 1
                        ? kOpenRoad
                        : Game.Mobility[Side::WHITE] + 10 * (16 * white_men - 9 * black_men);
  const int black = Game.Mobility[Side::BLACK] + Closeness(f, kr, kc) +
                    (roads == 0 ? 16 * black_men - 9 * white_men : 0);
  const int own = s == WHITE ? white : black;
  const int other = s == WHITE ? black : white;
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
    Game.Mobility.slots[Game.SideToMove] = Game.MoveCount(1);
  }
  for (int side = WHITE; side <= BLACK; ++side)
    Game.SideScore[SideOfNumber(side)] = static_cast<int16_t>(EvaluateSide(1, side));
}

int SideScoreFigure(int side) {
  // BLACK's figure is shown raised, so that the opening reads 2951.
  constexpr int kBlackFigureOffset = 2896;
  return side == BLACK ? Game.SideScore[Side::BLACK] + kBlackFigureOffset
                       : Game.SideScore.slots[side];
}

}  // namespace velmoran
