#pragma once
// The whole program on the virtual platform, started afresh on the files of the last run:
// keys in through a script; screen, files and sounds out.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace velmoran::testing {

inline bool ShowsAnywhere(const TextScreen& s, const std::string& text) {
  for (int row = 1; row <= TextScreen::ROWS; ++row)
    if (s.RowText(row).find(text) != std::string::npos) return true;
  return false;
}

class WholeProgramRun : public ::testing::Test {
 public:
  using VT = VirtualTerminal;

  void SetUp() override { Restart(); }

  // A fresh start of the program: new machine, the same files, a minute later.
  void Restart() {
    auto next = std::make_unique<VirtualPlatform>();
    if (vp) {
      next->files.files = vp->files.files;
      next->clock.Set(vp->clock.Now() + 60);
    }
    vp = std::move(next);
    ResetProgramState();
    vp->Install();
    vp->terminal.SetTimeLimit(6 * 3600);
  }

  // The exit status, or -1 when the script ran out first.
  int Run(const std::string& command_line = "") {
    try {
      Main(command_line);
    } catch (const sys::ProgramEnded& ended) {
      return ended.status;
    } catch (const ScriptFinished&) {
      return -1;
    }
  }

  VT& Terminal() { return vp->terminal; }
  std::map<std::string, std::string>& Files() { return vp->files.files; }

  void PressToBegin() { Terminal().WhenText("PRESS SPACE BAR TO BEGIN-", {VT::Key(" ")}, 0.2); }
  void AnswerHomeRow(const std::string& answer = "2") {
    Terminal().WhenText("WHITE HOME ROW AT BOTTOM (1) OR TOP (2) OF SCREEN? ", VT::Keys(answer));
  }
  void AnswerKing(const std::string& answer = "N") {
    Terminal().WhenText("PERMIT KING TO ASSIST IN CAPTURES (Y/N)? ", VT::Keys(answer));
  }
  void AnswerLevel(const std::string& answer = "1") {
    Terminal().WhenText("DIFFICULTY LEVEL (", VT::Keys(answer));
  }
  void AnswerAllQuestions(const std::string& home_row = "2") {
    PressToBegin();
    AnswerHomeRow(home_row);
    AnswerKing();
    AnswerLevel();
  }
  // Starts from a saved game: the home row and the level are asked, the king is not.
  void ResumeFrom(const std::string& saved, const std::string& home_row = "2") {
    Files()["VELMORAN.TMP"] = saved;
    ResetProgramState();
    PressToBegin();
    AnswerHomeRow(home_row);
    AnswerLevel();
  }
  void AbortGameAtMovePrompt() {
    Terminal().WhenText("YOUR MOVE? ", VT::Keys("!"));
    Terminal().WhenText("ABORT GAME AND START ANOTHER (Y/N)? ", VT::Keys("Y"));
  }
  void QuitAt(const std::string& text) {
    Terminal().WhenText(text, {VT::Key(FunctionKey(1))});
    Terminal().WhenText("QUIT?  ", VT::Keys("Y"));
  }

  std::unique_ptr<VirtualPlatform> vp;
};

}  // namespace velmoran::testing
