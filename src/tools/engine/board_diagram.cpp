/*
 * Turns the board held in Game into text: a column line, the rows from the top of the view down,
 * the column line again, then counts, orientation and outcome. Game.WhiteHomeAtBottom decides
 * which board row comes first, while the requested coordinates change only the labels.
 */
#include "tools/engine/board_diagram.h"

#include "core/game_state.h"
#include "play/game_position.h"
#include "tools/engine/game_session.h"
#include "tools/engine/view_orientation.h"

namespace velmoran {
namespace {

char CellLetter(int row, int col) {
  const char letter = LetterOfCell(Game.GameBoard[row][col]);
  if (letter != 0) return letter;
  // Reached only when the cell has no letter, so a piece on the throne hides the '+'.
  return IsThrone(row, col) ? '+' : '.';
}

std::string ColumnLine(Coords coords) {
  std::string line = "   ";
  for (int c = 1; c <= Game.Cols; ++c) {
    line +=
        coords == Coords::Algebraic ? static_cast<char>('a' + c - 1) : static_cast<char>('0' + c);
    if (c < Game.Cols) line += ' ';
  }
  return line + "\n";
}

}  // namespace

std::string BoardDiagram(Coords coords) {
  std::string out = ColumnLine(coords);
  for (int i = 1; i <= Game.Rows; ++i) {
    // Line i shows the row the game's screen shows there.
    const int row = Game.WhiteHomeAtBottom ? Game.Rows - i + 1 : i;
    // With 9 rows and WhiteHomeAtBottom set, i = 1 shows board row 9, labelled 9 in algebraic
    // coordinates and 1 otherwise.
    const std::string number = std::to_string(coords == Coords::Algebraic ? row : i);
    std::string line = number + "  ";
    for (int c = 1; c <= Game.Cols; ++c) {
      line += CellLetter(row, c);
      if (c < Game.Cols) line += ' ';
    }
    out += line + "  " + number + "\n";
  }
  out += ColumnLine(coords);
  const GameOutcome outcome = CurrentOutcome();  // also recounts level 0
  const auto& header = Game.BoardStack[0][0];
  out += "WHITE " + std::to_string(header[WHITE_COUNT]) + "  BLACK " +
         std::to_string(header[BLACK_COUNT]) + "  KingAssists " +
         (Game.KingAssists ? "on" : "off") + "\n";
  out += OrientationLine() + "\n";
  out += OutcomeText(outcome) + "\n";
  return out;
}

}  // namespace velmoran
