/*
 * Turns the command line into an Options value, fits a requested drawing size to the display and
 * memory, and supplies the help text. ParseOptions walks the arguments once, left to right, and
 * uses the small number and size parsers for options that take a value. Problems are not thrown:
 * the first one is kept as text in the result, so a caller has to look at the error before relying
 * on the other fields. FitWindow is independent of the parser and works only from the numbers
 * passed to it.
 */
#include "app/Options.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace hr {
namespace {

// Succeeds only when the whole text is one decimal number: "12x" stops at the x and fails, as do
// empty text, a leading space or plus sign, and a number too large for long long. A minus sign is
// accepted, so callers check the range.
bool ParseInt(const std::string& s, long long& out) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool ParseSize(const std::string& s, int& w, int& h) {
  // Splits at the first x, so "1280x720" gives 1280 and 720, while "640x480x2" fails because
  // "480x2" is not a number.
  auto x = s.find('x');
  long long a, b;
  if (x == std::string::npos || !ParseInt(s.substr(0, x), a) || !ParseInt(s.substr(x + 1), b))
    return false;
  if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
  // The outputs are written only after both sides pass, so a rejected size leaves the earlier
  // width and height in place.
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  auto fail = [&o](std::string msg) {
    // Parsing goes on after a mistake, but only the first message is kept.
    if (o.error.empty()) o.error = std::move(msg);
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        fail(a + " needs a value");
        return false;
      }
      // Moves the loop index past the value so it is not read as an option. Whatever comes next is
      // taken, even text starting with dashes: "--lang --stats" sets the language to "--stats".
      out = args[++i];
      return true;
    };
    // An empty folder or file name is a mistake (an unset shell variable), never "the default".
    auto path = [&](std::string& out) {
      if (!value(out)) return false;
      if (!out.empty()) return true;
      fail(a + " needs a name, not an empty text");
      return false;
    };
    std::string v;
    long long n = 0;
    if (a == "--headless")
      o.headless = true;
    else if (a == "--print-prefs")
      o.printPrefs = true;
    else if (a == "--stats")
      o.stats = true;
    else if (a == "--autoplay")
      o.autoplay = true;
    else if (a == "--autoplay=monkey")
      o.autoplay = o.monkey = true;
    else if (a == "--fullscreen")
      o.fullscreen = true;
    else if (a == "--release")
      o.release = true;
    else if (a == "--verbose")
      o.verbose = true;
    else if (a == "--help" || a == "-h")
      o.showHelp = true;
    else if (a == "--version")
      o.showVersion = true;
    else if (a == "--frames") {
      // When the value is missing, value() has already recorded the error, so the && skips the
      // range check. The upper bound keeps an accepted number within int.
      if (value(v) && (!ParseInt(v, n) || n < 0 || n > 100000000))
        fail("--frames needs a whole number >= 0");
      o.frames = static_cast<int>(n);
    } else if (a == "--max-locations") {
      if (value(v) && (!ParseInt(v, n) || n < 0 || n > 100000))
        fail("--max-locations needs a whole number >= 0");
      o.maxLocations = static_cast<int>(n);
    } else if (a == "--screenshot")
      path(o.screenshot);
    else if (a == "--screenshot-every") {
      if (value(v) && (!ParseInt(v, n) || n <= 0 || n > 1000000))
        fail("--screenshot-every needs N > 0");
      o.screenshotEvery = static_cast<int>(n);
      if (!path(o.screenshotDir)) fail("--screenshot-every needs N and a folder");
    } else if (a == "--data-dir") {
      // Goes through v because path() fills a std::string, while this field is a filesystem path.
      if (path(v)) o.dataDir = v;
    } else if (a == "--content") {
      if (path(v)) o.contentDir = v;
    } else if (a == "--dev-config") {
      if (path(v)) o.devConfig = v;
    } else if (a == "--lang")
      value(o.lang);
    else if (a == "--remote-config")
      value(o.remoteConfig);
    else if (a == "--seed") {
      if (value(v) && (!ParseInt(v, n) || n < 0)) fail("--seed needs a whole number >= 0");
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--window") {
      if (value(v) && !ParseSize(v, o.width, o.height)) fail("--window needs WIDTHxHEIGHT");
    } else
      fail("unknown option " + a);
  }
  return o;
}

// Works out one scale factor for both sides, first from the display and then from the memory. For
// example, 2560x1440 on a 1280x720 display gives scale 0.5 and a result of 1280x720.
WindowFit FitWindow(int width, int height, int displayWidth, int displayHeight,
                    uint64_t memoryBytes) {
  WindowFit fit{width, height, {}};
  double scale = 1;
  if (displayWidth > 0 && displayHeight > 0 && (width > displayWidth || height > displayHeight)) {
    // The smaller ratio is the one that makes both sides fit.
    scale = std::min(double(displayWidth) / width, double(displayHeight) / height);
    fit.reason = "is larger than the display (" + std::to_string(displayWidth) + "x" +
                 std::to_string(displayHeight) + ")";
  }
  // Four bytes per pixel, measured at the size already reduced for the display, so the memory step
  // shrinks further only if that was not enough.
  const double frameBytes = 4.0 * width * height * scale * scale;
  const double budget = double(memoryBytes) / 8;
  if (memoryBytes > 0 && frameBytes > budget) {
    // Bytes grow with the square of the scale, hence the root: a 1280x720 frame takes 3686400
    // bytes, and a budget of 921600 is a quarter of that, so the scale halves to give 640x360.
    scale *= std::sqrt(budget / frameBytes);
    fit.reason = (fit.reason.empty() ? "" : fit.reason + " and ") +
                 "needs more than an eighth of the memory (" + std::to_string(memoryBytes >> 20) +
                 " MB) for one frame";
  }
  if (fit.reason.empty()) return fit;
  // The casts round down. The floor of 64 is the smallest side ParseSize accepts.
  fit.width = std::max(64, static_cast<int>(width * scale));
  fit.height = std::max(64, static_cast<int>(height * scale));
  return fit;
}

// This text is kept by hand: a new option or default in ParseOptions or Options needs its line
// changed here too.
std::string UsageText() {
  return R"(Usage: hidden-route [options]
  --headless                run without a window (software drawing, no sound)
  --frames N                stop after N frames
  --autoplay                let a bot play the route with real taps
  --autoplay=monkey         the same bot, with random taps, drags, keys and resizes between its
                            moves (from --seed)
  --max-locations N         with --autoplay: stop after N locations (exit status 0)
  --screenshot FILE         write the last frame as PNG
  --screenshot-every N DIR  write every Nth frame as PNG into DIR
  --stats                   print frame and memory statistics at exit
  --data-dir DIR            keep saves in DIR instead of the user data folder
  --content DIR             game content folder (default: next to the program)
  --lang CODE               language (culture code such as en, ru, zh-CHS)
  --seed N                  seed of the run's random source (default 1)
  --remote-config FILE|URL  remote configuration document for this run
  --dev-config FILE         developer settings for the local services
  --window WxH              window size (default 1280x720)
  --fullscreen              start in full screen
  --release                 log as a release build does
  --verbose                 show every log line on the terminal, not only warnings and errors
  --print-prefs             print every saved value as JSON and exit
  --version                 print the version and exit
)";
}

}  // namespace hr
