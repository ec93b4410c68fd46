#pragma once
// Making a move on a working level with its capture, and taking it back.
namespace velmoran {

struct CaptureFind {
  bool found = false;
  int code = 0;  // the enclosed piece
  int at = 0;    // its column (row search) or row (column search)
};
struct KingCapture {
  bool found = false;
  int row = 0;
  int col = 0;
};

CaptureFind CaptureAlongRow(int level, int side, int row, int col, int kind);
CaptureFind CaptureAlongColumn(int level, int side, int row, int col, int kind);
KingCapture CaptureKing(int level, int side, int row, int col);

// Plays a legal move for `side` on `level` and applies its one capture.
void MakeMove(int level, int side, int from_row, int from_col, int to_row, int to_col);
// Copies back from level - 1 exactly the cells MakeMove can change.
void RestoreLevel(int level, int from_row, int from_col, int to_row, int to_col);

}  // namespace velmoran
