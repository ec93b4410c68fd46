#pragma once
// The board's vocabulary: sides, cell codes, positions and move records.
#include <array>
#include <cstdint>

#include "core/side.h"

namespace velmoran {

// Booleans as the files keep them: -1 (true) and 0 (false). In code they are bool.
using Flag = int16_t;
constexpr Flag AsFlag(bool b) {
  return b ? Flag(-1) : Flag(0);
}

inline constexpr int WHITE = 1;
inline constexpr int BLACK = 2;
// The opponent of a side kept as its number, by the Side's own rule: any number but BLACK's
// reads as WHITE, so the answer is always a side.
constexpr int Opponent(int side) {
  return SideNumber(Opponent(SideOfNumber(side)));
}

inline constexpr int16_t EMPTY = 0;
inline constexpr int16_t WHITE_MAN = -1;
inline constexpr int16_t WHITE_KING = -100;
inline constexpr int16_t BLACK_MAN = 1;
inline constexpr int16_t BLACK_KING = 100;
inline constexpr int16_t BLOCKED = 1000;

// A position: rows and columns 0..9; squares are rows 1..Rows x columns 1..Cols.
// Row 0 is the header below.
using Position = std::array<std::array<int16_t, 10>, 10>;
inline constexpr int WHITE_COUNT = 1;  // header column of WHITE's piece count
inline constexpr int BLACK_COUNT = 2;  // header column of BLACK's piece count
inline constexpr int KING_ROW = 3;     // header column of the king's row (0 once captured)
inline constexpr int KING_COL = 4;     // header column of the king's column

constexpr bool IsPieceOf(int side, int code) {
  return side == WHITE ? (code == WHITE_MAN || code == WHITE_KING)
                       : side == BLACK && (code == BLACK_MAN || code == BLACK_KING);
}
constexpr bool IsPieceOf(Side side, int code) {
  return IsPieceOf(SideNumber(side), code);
}
constexpr bool IsManOf(int side, int code) {
  return (side == WHITE && code == WHITE_MAN) || (side == BLACK && code == BLACK_MAN);
}
constexpr bool IsKing(int code) {
  return code == WHITE_KING || code == BLACK_KING;
}
constexpr bool IsNoPiece(int code) {
  return code == EMPTY || code == BLOCKED;
}
constexpr bool IsKnownCellCode(int code) {
  return code == EMPTY || code == WHITE_MAN || code == WHITE_KING || code == BLACK_MAN ||
         code == BLACK_KING || code == BLOCKED;
}

// A square's code from the letter that pictures it in positions written as text:
// W a WHITE man, K the king, B a BLACK man, X a blocked square, anything else empty.
constexpr int16_t CellFromLetter(char letter) {
  switch (letter) {
    case 'W': return WHITE_MAN;
    case 'K': return WHITE_KING;
    case 'B': return BLACK_MAN;
    case 'X': return BLOCKED;
    default: return EMPTY;
  }
}

// The letter of a square's code in positions written for people and other programs: k
// is a king of BLACK, which only a saved game edited by hand holds; 0 for an empty square.
constexpr char LetterOfCell(int code) {
  switch (code) {
    case WHITE_MAN: return 'W';
    case WHITE_KING: return 'K';
    case BLACK_MAN: return 'B';
    case BLACK_KING: return 'k';
    case BLOCKED: return 'X';
    default: return 0;
  }
}

struct MoveRecord {
  int16_t Valid = 0;
  int16_t FromRow = 0;
  int16_t FromCol = 0;
  int16_t ToRow = 0;
  int16_t ToCol = 0;
  friend bool operator==(const MoveRecord&, const MoveRecord&) = default;
};

inline constexpr int MAX_MOVES = 288;
inline constexpr int PLIES = 12;  // the plies 0..11 of BoardStack and of a search

// Slots 1..288 hold moves; slot 0's Valid field holds the count.
using MoveListSlots = std::array<MoveRecord, MAX_MOVES + 1>;

}  // namespace velmoran
