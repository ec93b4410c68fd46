#pragma once
// The machine of a web page: the canvas and its keys and pointer, the page's clock,
// Web Audio and the site's storage. The page starts the game only once it holds the
// site's game lock (one game a browser, as one a directory in the terminal). A page
// opened by the browser test with a script runs on the virtual twin's clock instead.
#include <memory>

#include "platform/devices.h"

namespace velmoran {

class WebPlatform {
 public:
  static std::unique_ptr<WebPlatform> Start();
  virtual ~WebPlatform() = default;
  virtual Devices AsDevices() = 0;
  // True for the test's scripted game, which the twin plays without pondering; the test
  // may ask the page to ponder all the same, to see that the moves stay the same.
  virtual bool Scripted() const = 0;
  virtual bool PondersInScript() const = 0;
  // Tells the page that the program has ended with `status`.
  virtual void Ended(int status) = 0;
};

}  // namespace velmoran
