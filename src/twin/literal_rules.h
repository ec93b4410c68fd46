#pragma once
// A literal, step-by-step copy of the rules and the evaluation: path walks and full
// scans, no masks, no shortcuts. It works on the same global Game record and the same
// random source as the game's own code, so a test can run one, restore the record and the
// seed, run the other and compare. It is the oracle of the differential tests and the
// baseline of the benchmarks; it keeps no state of its own besides its scan orders.
#include <cstdint>

namespace velmoran::twin {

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

bool IsOnBoard(int row, int col);
bool IsThrone(int row, int col);

void NewGamePosition();
void CountPieces();
void LoadGamePosition();
void CopyLevelDown(int level);
void RecountLevel(int level);

bool IsLegalMove(int level, int side, int from_row, int from_col, int to_row, int to_col);
void ShuffleOrder(int16_t* order, int n);
void GenerateMoves(int level);
// GenerateMoves for `side` at `level`, returning MoveCount(level); LevelSide(level) is
// left as it was. The literal counterpart of the fast CountLegalMoves (it does
// overwrite MoveList(level)).
int CountLegalMoves(int level, int side);

CaptureFind CaptureAlongRow(int level, int side, int row, int col, int kind);
CaptureFind CaptureAlongColumn(int level, int side, int row, int col, int kind);
KingCapture CaptureKing(int level, int side, int row, int col);
void MakeMove(int level, int side, int from_row, int from_col, int to_row, int to_col);
// Copies back from level - 1 exactly the cells MakeMove can change.
void RestoreLevel(int level, int from_row, int from_col, int to_row, int to_col);

int EvaluateSide(int level, int side);
int EvaluateLeaf(int level);
void PrepareLevelOne();

}  // namespace velmoran::twin
