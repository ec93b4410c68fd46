// A test-only program on the real platform: shows known code page 437 pictures in known
// colours and echoes every key text, mouse report and quit request it gets, so that the
// terminal tests can check in tmux what a player's terminal receives and shows.
//
// Arguments: "mono" renders in black and white; "slowquit" makes the exit after a quit
// request take 30 s unless a further request hurries it; "deafquit" makes it take 30 s
// whatever comes (a program that has stopped listening); "tone" plays a tone of a second
// on the key "t"; "nomouse" leaves the mouse driver alone, as the game's "no mouse"
// option does. The exit writes PROBE.OUT with the number of requests it saw.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/key_codes.h"
#include "platform/mouse_driver.h"
#include "platform/real/real_platform.h"
#include "platform/speaker.h"
#include "platform/system.h"

using namespace velmoran;

namespace {

void Put(int row, int col, int fg, int bg, std::string_view cp437) {
  TextScreen& s = sys::Screen();
  s.Locate(row, col);
  s.SetColour(fg, bg);
  s.Print(cp437);
}

std::string Hex(const std::string& key) {
  std::string out;
  for (unsigned char c : key) {
    char part[4];
    std::snprintf(part, sizeof part, "%02X ", c);
    out += part;
  }
  return out;
}

void DrawProbe(bool colour) {
  TextScreen& s = sys::Screen();
  s.SetColourOutput(colour);
  s.SetBorder(1);
  s.SetColour(7, 0);
  s.Clear();
  Put(1, 1, 15, 0, "PROBE");
  Put(2, 1, 14, 1, "\x01\x02\x04\x10\x11\xB1\xB3\xC1\xC4\xC5\xDA\xDB\xF0\xFE");
  Put(3, 1, 31, 4, "BLINK");
  for (int fg = 0; fg < 16; ++fg) Put(4, 1 + fg, fg, 0, std::string(1, "0123456789ABCDEF"[fg]));
  for (int bg = 0; bg < 8; ++bg)
    Put(5, 1 + bg, 15, bg, std::string(1, static_cast<char>('0' + bg)));
  Put(6, 1, 0, 7, "REVERSE");
  Put(25, 1, 7, 0, "READY");
  Put(25, 80, 10, 0, "Z");  // the last cell
}

void ShowLine(int row, const std::string& text) {
  Put(row, 1, 7, 0, std::string(79, ' '));
  Put(row, 1, 7, 0, text);
}

}  // namespace

int main(int argc, char** argv) {
  bool colour = true, slow_quit = false, deaf_quit = false, tone = false, mouse = true;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "mono") colour = false;
    if (arg == "slowquit") slow_quit = true;
    if (arg == "deafquit") slow_quit = deaf_quit = true;
    if (arg == "tone") tone = true;
    if (arg == "nomouse") mouse = false;
  }
  int status = 0;
  {
    auto platform = RealPlatform::Start();
    sys::Install(platform->AsDevices());
    try {
      DrawProbe(colour);
      int quits = 0;
      sys::BindQuitEvent([&] {
        ++quits;
        ShowLine(12, "QUIT EVENT " + std::to_string(quits));
        sys::BeginExit();
        for (int i = 0; i < (slow_quit ? 600 : 20) && (deaf_quit || !sys::CutShort()); ++i) {
          sys::Idle(0.05);
        }
        sys::WriteFile("PROBE.OUT", std::string(sys::CutShort() ? "HURRIED" : "QUIT") + "\r\n");
        sys::EndProgram(0);
      });
      const int buttons = mouse ? sys::MouseDriverReset() : 0;
      if (mouse) sys::MouseDriverDefineTextCursor(0, 0x7000, 0x0F04);
      ShowLine(8, "BUTTONS " + std::to_string(buttons));
      sys::MouseDriverShow();
      sys::WriteFile("PROBE.PID", std::to_string(getpid()));
      std::string keys;
      int key_count = 0;
      for (;;) {
        const std::string key = sys::InKey();
        if (key == "q") sys::EndProgram(0);
        if (key == "t" && tone) sys::Tone(440, 18.2);
        if (!key.empty()) {
          keys = (keys + "[" + Hex(key) + "]").substr(keys.size() > 60 ? 20 : 0);
          ShowLine(10, "KEY " + std::to_string(++key_count) + ": " + Hex(key));
          ShowLine(11, "KEYS " + keys);
          continue;
        }
        MouseReport report = sys::MouseDriverRead();
        static MouseReport last{-1, -1, -1};
        if (report.X != last.X || report.Y != last.Y || report.Buttons != last.Buttons) {
          const std::string at = "ROW " + std::to_string(report.Y / 8 + 1) + " COL " +
                                 std::to_string(report.X / 8 + 1);
          if (report.Buttons != 0 && last.Buttons <= 0) {
            ShowLine(9, "PRESS " + std::to_string(report.Buttons) + " " + at);
          } else if (report.Buttons == 0 && last.Buttons > 0) {
            ShowLine(14, "RELEASE " + at);
          }
          last = report;
          continue;
        }
        static int music = -1;
        if (const int now = sys::MusicPlaying() ? 1 : 0; now != music) {
          ShowLine(13, now ? "MUSIC" : "SILENT");
          music = now;
        }
        sys::Idle();
      }
    } catch (const sys::ProgramEnded& end) {
      status = end.status;
    }
  }
  return status;
}
