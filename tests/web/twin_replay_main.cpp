// The browser test's scripted game on the virtual twin: velmoran_web_twin SCRIPT DOC
// plays the script (one step a line: the text that makes it due, a tab, its keys
// separated by blanks) as the page does and prints, as JSON, the screen's cells at each
// step, the speaker's segments and the files at the end.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "platform/key_codes.h"
#include "platform/system.h"
#include "platform/virtual/virtual_platform.h"
#include "play/ponder.h"
#include "shell/main_loop.h"
#include "shell/program_state.h"

namespace {

using velmoran::InputEvent;
using velmoran::VirtualTerminal;

// A key as the page's keyboard gives it: a character, or a key name of the browser's.
InputEvent KeyOfName(const std::string& name) {
  static const std::map<std::string, std::string> kNamed = {
      {"Space", " "}, {"Escape", "\x1b"}, {"Backspace", "\b"}, {"Enter", "\r"}, {"Tab", "\t"}};
  if (name.size() == 1) return VirtualTerminal::Key(name);
  if (const auto named = kNamed.find(name); named != kNamed.end())
    return VirtualTerminal::Key(named->second);
  if (name.size() >= 2 && name[0] == 'F') return VirtualTerminal::Key(velmoran::FunctionKey(std::stoi(name.substr(1))));
  throw std::runtime_error("unknown key " + name);
}

bool Shows(const velmoran::TextScreen& screen, const std::string& text) {
  for (int row = 1; row <= velmoran::TextScreen::ROWS; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

// Bytes as a JSON string of characters 0..255, as the page's storage holds them.
std::string JsonBytes(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: velmoran_web_twin SCRIPT DOC\n";
    return 2;
  }
  auto platform = std::make_unique<velmoran::VirtualPlatform>();
  velmoran::ResetProgramState();
  platform->Install();
  velmoran::SetPonderWorkers(0);
  std::ifstream doc(argv[2], std::ios::binary);
  platform->files.installed["VELMORAN.DOC"] =
      std::string(std::istreambuf_iterator<char>(doc), std::istreambuf_iterator<char>());
  VirtualTerminal& terminal = platform->terminal;
  terminal.SetClosesWithoutNotice(true);
  terminal.SetLinger(1e9);
  terminal.SetTimeLimit(1e9);

  std::vector<std::vector<int>> steps;
  std::ifstream script(argv[1]);
  std::string line;
  while (std::getline(script, line)) {
    const size_t tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    const std::string trigger = line.substr(0, tab);
    std::vector<InputEvent> events;
    std::istringstream keys(line.substr(tab + 1));
    for (std::string key; keys >> key;) events.push_back(KeyOfName(key));
    terminal.When(
        [&steps, trigger](const velmoran::TextScreen& screen) {
          if (!Shows(screen, trigger)) return false;
          std::vector<int> cells;
          for (int row = 1; row <= velmoran::TextScreen::ROWS; ++row) {
            for (int col = 1; col <= velmoran::TextScreen::COLS; ++col) {
              cells.push_back(screen.CharAt(row, col));
              cells.push_back(screen.AttrAt(row, col));
            }
          }
          steps.push_back(std::move(cells));
          return true;
        },
        std::move(events));
  }

  int status = -1;
  try {
    velmoran::Main("");
  } catch (const velmoran::sys::ProgramEnded& ended) {
    status = ended.status;
  }
  std::cout << "{\"status\":" << status << ",\"steps\":[";
  for (size_t i = 0; i < steps.size(); ++i) {
    std::cout << (i ? "," : "") << "[";
    for (size_t j = 0; j < steps[i].size(); ++j) std::cout << (j ? "," : "") << steps[i][j];
    std::cout << "]";
  }
  std::cout << "],\"sounds\":[";
  bool first = true;
  for (const auto& entry : platform->speaker.Log()) {
    char text[80];
    std::snprintf(text, sizeof text, "%s[%.17g,%.17g]", first ? "" : ",", entry.segment.Hz,
                  entry.segment.Seconds);
    std::cout << text;
    first = false;
  }
  std::cout << "],\"files\":{";
  first = true;
  for (const auto& [name, bytes] : platform->files.files) {
    std::cout << (first ? "" : ",") << "\"" << name << "\":" << JsonBytes(bytes);
    first = false;
  }
  std::cout << "}}\n";
  return 0;
}
