#include "rules/fast_board.h"

#include "shell/game_state.h"

namespace velmoran {

std::array<FastLevel, LEVELS> FastLevels;

namespace {

void SetBits(FastLevel& f, int row, int col, int code) {
  const uint16_t cb = static_cast<uint16_t>(1u << col);
  const uint16_t rb = static_cast<uint16_t>(1u << row);
  const bool occupied = code != EMPTY;
  const bool white = IsPieceOf(WHITE, code);
  const bool black = IsPieceOf(BLACK, code);
  const bool king = code == WHITE_KING || code == BLACK_KING;
  auto put = [](uint16_t& mask, uint16_t bit, bool on) {
    mask = static_cast<uint16_t>(on ? (mask | bit) : (mask & ~bit));
  };
  put(f.occupied_row[row], cb, occupied);
  put(f.occupied_col[col], rb, occupied);
  put(f.white_row[row], cb, white);
  put(f.black_row[row], cb, black);
  put(f.piece_col[col], rb, white || black);
  put(f.king_row[row], cb, king);
}

}  // namespace

void RebuildFastLevel(int level) {
  FastLevel& f = FastLevels[level];
  f = FastLevel{};
  const Position& p = Game.BoardStack[level];
  for (int r = 1; r <= Game.Rows; ++r)
    for (int c = 1; c <= Game.Cols; ++c) SetBits(f, r, c, p[r][c]);
}

void RebuildFastLevels() {
  for (int level = 0; level < LEVELS; ++level) RebuildFastLevel(level);
}

void PutCell(int level, int row, int col, int16_t code) {
  Game.BoardStack[level][row][col] = code;
  SetBits(FastLevels[level], row, col, code);
}

}  // namespace velmoran
