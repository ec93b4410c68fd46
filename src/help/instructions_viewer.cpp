#include "help/instructions_viewer.h"

#include <optional>
#include <string>
#include <string_view>

#include "core/game_state.h"
#include "core/random_source.h"
#include "dialogs/sound_tone.h"
#include "help/text_window.h"
#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/speaker.h"
#include "platform/system.h"

namespace velmoran {
namespace {

struct Geometry {
  const char* file_name = "VELMORAN.DOC";
  int top = 1;
  int left = 1;
  int height = 22;
  int width = 80;
  int PageLines() const { return height - 2; }
};
Geometry geometry;

struct PageColours {
  int fg, bg;
};

PageColours ChoosePageColours() {
  // A new background each time on a colour display: green, cyan, red or magenta.
  if (Game.ColourMode) return {15, 1 + RandomInt(4)};
  return {0, 7};
}

// The instructions beside the game, or else the copy installed with the program.
std::optional<std::string> OpenInstructions() {
  if (auto text = sys::ReadFile(geometry.file_name)) return text;
  return sys::ReadInstalledFile(geometry.file_name);
}

// Lines end at CR LF; a lone CR or LF ends one too.
struct LineSource {
  std::string_view text;
  size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  std::string_view Next() {
    const size_t start = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    const std::string_view line = text.substr(start, pos - start);
    if (pos < text.size() && text[pos] == '\r') {
      ++pos;
      if (pos < text.size() && text[pos] == '\n') ++pos;
    } else if (pos < text.size() && text[pos] == '\n') {
      ++pos;
    }
    return line;
  }
};

void ShowPage(LineSource& source, PageColours colours) {
  TextScreen& s = sys::Screen();
  s.SetColour(colours.fg, colours.bg);
  for (int i = 1; i <= geometry.PageLines(); ++i) {
    std::string line = source.AtEnd() ? std::string() : std::string(source.Next());
    if (line.size() > static_cast<size_t>(geometry.width)) line.resize(geometry.width);
    line.resize(geometry.width, ' ');
    for (int c = 0; c < geometry.width; ++c) {
      s.PutCell(geometry.top + i, geometry.left + c, static_cast<uint8_t>(line[c]),
                MakeAttr(colours.fg, colours.bg));
    }
  }
  s.Locate(geometry.top + geometry.PageLines(), geometry.left + geometry.width - 1);
  s.SetColour(7, 0);
}

// Pages until Esc. A file that cannot be read, or has nothing in it, ends at once.
void PageThrough(PageColours colours) {
  for (;;) {
    const std::optional<std::string> text = OpenInstructions();
    if (!text) return;
    SoundTone(2000, 0.5);
    LineSource source{*text};
    if (source.AtEnd()) return;
    while (!source.AtEnd()) {
      ShowPage(source, colours);
      sys::FlushKeys();
      // A request to end the program closes the window as Esc does.
      if (sys::WaitKey() == std::string(1, KEY_ESC) || sys::CutShort()) return;
      SoundTone(55, 0.5);
    }
    // After the last page the file is opened again: the next page is the first.
  }
}

}  // namespace

void ShowInstructions(int16_t& first_call) {
  if (first_call != -1) {
    geometry = Geometry{};
    first_call = -1;
  }
  const PageColours colours = ChoosePageColours();
  std::string kept;
  OpenTextWindow(geometry.top, geometry.left, geometry.height, geometry.width, colours.fg,
                 colours.bg, kept);
  DrawBar(geometry.top, geometry.left, "INSTRUCTIONS");
  DrawBar(geometry.top + geometry.height - 1, geometry.left,
          "HIT SPACE BAR TO SCROLL, ESC TO EXIT");
  PageThrough(colours);
  CloseTextWindow(geometry.top, geometry.left, kept);
  SoundTone(2000, 0.5);
}

}  // namespace velmoran
