/*
 * Turns a set-up into its one-line text and back. Reading splits the text at its first two spaces,
 * checks side and round, counts the slashes to learn the number of rows, and only then fills the
 * board from the highest row down. The header is not part of the text, so it is counted from the
 * squares once they are all read. A failed check gives up the whole result, so a half-filled
 * set-up is not handed out.
 */
#include "rules/position_notation.h"

#include <charconv>
#include <cstdint>

namespace velmoran {
namespace {

std::optional<int16_t> CodeOf(char letter) {
  switch (letter) {
    case 'W':
      return WHITE_MAN;
    case 'K':
      return WHITE_KING;
    case 'B':
      return BLACK_MAN;
    case 'k':
      return BLACK_KING;
    case 'X':
      return BLOCKED;
    default:
      return std::nullopt;
  }
}

// One row's squares from column 1; its width, or nothing when a letter is unknown or the
// row is wider than the board can be.
std::optional<int> ReadRow(std::string_view text, std::array<int16_t, 10>& row) {
  int col = 0;
  for (const char ch : text) {
    if (ch >= '1' && ch <= '9') {
      // A digit only moves the column on; the squares it skips keep the value the new board
      // started with. In "3BBB3" the column goes to 3, then 4, 5, 6 for the men, then 9.
      col += ch - '0';
    } else if (const auto code = CodeOf(ch)) {
      // The guard prevents a write past the row's ten cells before the width check rejects it: in
      // "9B" the man would land in column 10.
      if (++col <= 9) row[col] = *code;
    } else {
      return std::nullopt;
    }
    if (col > 9) return std::nullopt;
  }
  return col;
}

// Piece counts and the king's square, the last king in row-then-column order.
void CountHeader(RecordStart& s) {
  auto& header = s.board[0];
  // Clearing first means that a set-up without a king ends with king square (0, 0).
  header = {};
  for (int r = 1; r <= s.rows; ++r) {
    for (int c = 1; c <= s.cols; ++c) {
      const int16_t code = s.board[r][c];
      if (IsNoPiece(code)) continue;
      ++header[code < 0 ? WHITE_COUNT : BLACK_COUNT];
      if (IsKing(code)) {
        header[KING_ROW] = static_cast<int16_t>(r);
        header[KING_COL] = static_cast<int16_t>(c);
      }
    }
  }
}

}  // namespace

std::string WriteSetUp(const RecordStart& setup) {
  std::string out;
  for (int r = setup.rows; r >= 1; --r) {
    int empty = 0;
    for (int c = 1; c <= setup.cols; ++c) {
      const char letter = LetterOfCell(setup.board[r][c]);
      if (letter == 0) {
        ++empty;
        continue;
      }
      // A run of empty squares is written when a piece or the row's end closes it. One digit is
      // enough because a row has at most 9 squares.
      if (empty > 0) out += static_cast<char>('0' + empty);
      empty = 0;
      out += letter;
    }
    if (empty > 0) out += static_cast<char>('0' + empty);
    if (r > 1) out += '/';
  }
  out += setup.side == Side::BLACK ? " b " : " w ";
  return out + std::to_string(setup.round);
}

std::optional<RecordStart> ReadSetUp(std::string_view text) {
  const size_t first = text.find(' ');
  const size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const std::string_view squares = text.substr(0, first);
  const std::string_view side = text.substr(first + 1, second - first - 1);
  const std::string_view round = text.substr(second + 1);

  RecordStart s;
  if (side != "w" && side != "b") return std::nullopt;
  s.side = side == "w" ? Side::WHITE : Side::BLACK;
  // Parsing stops at the first character that is no digit, so the end is compared as well: "12x"
  // or a trailing space is refused.
  const auto [end, status] = std::from_chars(round.data(), round.data() + round.size(), s.round);
  if (status != std::errc{} || end != round.data() + round.size() || s.round < 1 ||
      s.round > INT16_MAX)
    return std::nullopt;

  int rows = 1;
  for (const char ch : squares) rows += ch == '/';
  if (rows > 9) return std::nullopt;
  s.rows = rows;
  int width = -1;
  size_t start = 0;
  for (int r = rows; r >= 1; --r) {
    const size_t slash = squares.find('/', start);
    // In the last row no slash is found, and the huge length makes substr take the rest of the
    // text. The start then wraps round, but the loop is over, as there is one row more than there
    // are slashes.
    const std::string_view part = squares.substr(start, slash - start);
    const auto cols = ReadRow(part, s.board[r]);
    // A width of -1 means that no row has been read yet; the first one sets the width the others
    // must match.
    if (!cols || *cols < 1 || (width >= 0 && *cols != width)) return std::nullopt;
    width = *cols;
    start = slash + 1;
  }
  s.cols = width;
  CountHeader(s);
  return s;
}

}  // namespace velmoran
