#pragma once
// The toolkit for questions and waits.
#include <string>
#include <string_view>

namespace velmoran {

void AskYesNo(std::string& answer);
void AskYesNoAt(int row, int col, std::string_view prompt, std::string& answer);
void ClickYesNo(std::string& answer, int row, int col);
void ClickChoice(std::string& answer, int row, int col, int low, int high);
void ClearRow(int row);
void ListNumbers(std::string& list, int low, int high);
void Pause(double seconds);
void WaitAnyKey();
void SaveTextState();
void RestoreTextState();
// The cells of `row` from `col` to 80: character codes and attribute bytes.
struct RowCells {
  std::string characters;
  std::string attributes;
};
RowCells SaveRowCells(int row, int col);
void RestoreRowCells(int row, int col, const RowCells& cells);
std::string FormatClock(double seconds);

std::string NumberText(double x);
bool InRangeText(std::string_view s, int low, int high);
std::string UpperLetter(std::string_view s);

// Forgets the text state SaveTextState kept.
void ResetTextState();

}  // namespace velmoran
