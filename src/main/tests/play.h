#pragma once
// The whole game on a real window, played by a script as a player would:
// the script runs on its own thread and gets the turn after each painted
// frame, while the loop waits. It plays by pushing platform events through
// the window callbacks, exactly as the windowing library calls them, and
// reads frames back after drawing.
//
//   Play p(seed);
//   p.Run([&](Play& p) {
//     p.Frames(30);
//     p.Key(GLFW_KEY_Z);
//     auto shot = p.Shot("play-01-welcome");
//   });
#include <epoxy/gl.h>
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "flow/save.h"
#include "gfx/gfx.h"
#include "lorrik/capture.h"
#include "lorrik/engine.h"
#include "lorrik/lorrik.h"
#include "main/main.h"
#include "platform/mainthread.h"
#include "platform/random.h"
#include "ui/dev/dev.h"

namespace korvane::testing {

class Play {
 public:
  explicit Play(uint64_t seed) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "korvane-play-XXXXXX").string();
    if (char* d = ::mkdtemp(tmpl.data())) dir = d;
    flow::Options().dir = dir;
    flow::Options().flush = false;
    flow::Options().onSave = nullptr;
    flow::Options().blocked.clear();
    platform::random::Seed(seed);
    ui::dev::btn().clear();
    ui::dev::btnc().clear();
    ui::dev::Clear();
  }
  ~Play() {
    main_ = korvane::Main();
    flow::Options().dir = ".";
    flow::Options().flush = true;
    lorrik::SetSingle(nullptr);
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
  }

  std::string dir;
  int64_t ticks = 0;
  // Set when the engine stopped before the script ended.
  std::atomic<bool> ended{false};

  // Start-up as the program does it, then the real engine run with the
  // game's handlers while `script` plays on its own thread. The script
  // ends the run by asking the window to close. Returns the run's status.
  int Run(const std::function<void(Play&)>& script) {
    // The game clock moves one frame's length per tick, so the turns play
    // alike however slowly the software renderer paints.
    main_.clock = [this] { return now_; };
    main_.Reset();
    engine_ = lorrik::New(lorrik::DefaultOpener());
    lorrik::SetSingle(engine_);
    engine_->afterDraw = [this] { afterDraw(); };

    std::thread player([&] {
      wait();
      if (!ended) script(*this);
      done_ = true;
      if (!ended) call([this] { engine_->gfx->closeCallback(); });
      release();
    });
    int status = lorrik::Run(
        [this](double w, double h) {
          ticks++;
          now_ += ticks % 3 == 0 ? 16 : 17;
          main_.Tick(w, h);
        },
        [this](lorrik::Event* e) { main_.Event(e); });
    {
      std::lock_guard<std::mutex> lk(mu_);
      ended = true;
      scriptTurn_ = true;
    }
    cv_.notify_all();
    player.join();
    return status;
  }

  // The game as the loop left it; read only while the script has the turn.
  models::Game& game() { return *main_.Game(); }
  models::StateP screen() { return main_.Game()->State; }
  template <class S>
  std::shared_ptr<S> screenAs() {
    return std::dynamic_pointer_cast<S>(screen());
  }

  // Lets the loop run n frames; the script gets the turn back after the
  // n-th has been painted.
  void Frames(int n) {
    if (ended || n < 1) return;
    {
      std::lock_guard<std::mutex> lk(mu_);
      framesLeft_ = n;
      scriptTurn_ = false;
    }
    cv_.notify_all();
    wait();
  }
  // Frames until done() holds or `max` have passed; whether it held.
  bool Until(const std::function<bool()>& done, int max) {
    for (int i = 0; i < max && !ended; i++) {
      if (done()) return true;
      Frames(1);
    }
    return !ended && done();
  }

  // The pointer onto (x, y) in view units, as the cursor callback sees it.
  void Move(double x, double y) {
    call([this, x, y] {
      auto& g = *engine_->gfx;
      double px = (x - g.View.X) * g.Cursor.W / g.View.W;
      double py = g.Cursor.H - (y - g.View.Y) * g.Cursor.H / g.View.H;
      g.cursorPosCallback(px, py);
    });
  }
  // A left click at (x, y): move and press, one frame, release, one frame.
  void Click(double x, double y) {
    Move(x, y);
    Frames(1);
    call([this] { engine_->gfx->mouseButtonCallback(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, 0); });
    Frames(1);
    call([this] { engine_->gfx->mouseButtonCallback(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, 0); });
    Frames(1);
  }
  void Click(const gfx::rect::Rect& r) { Click(r.CenterX(), r.CenterY()); }
  // A key pressed for one frame, then released.
  void Key(int key, int mods = 0) {
    call([this, key, mods] { engine_->gfx->keyCallback(key, 0, GLFW_PRESS, mods); });
    Frames(1);
    call([this, key, mods] { engine_->gfx->keyCallback(key, 0, GLFW_RELEASE, mods); });
    Frames(1);
  }
  void Scroll(double dy) {
    call([this, dy] { engine_->gfx->scrollCallback(0, dy); });
    Frames(1);
  }

  // The next painted frame, read back and kept as build/screens/<name>.png.
  lorrik::Capture Shot(const std::string& name) {
    shotWanted_ = true;
    Frames(1);
    lorrik::Capture c = std::move(shot_);
    shot_ = {};
    if (c.W > 0) {
      std::error_code ec;
      std::filesystem::create_directories(KORVANE_SCREENS_DIR, ec);
      std::string path = std::string(KORVANE_SCREENS_DIR) + "/" + name + ".png";
      stbi_write_png(path.c_str(), c.W, c.H, 4, c.RGBA.data(), c.W * 4);
      writeSmall(c, std::string(KORVANE_SCREENS_DIR) + "/small-" + name + ".png");
    } else {
      c.Err = "no frame was read back";
    }
    return c;
  }

  // The game as save.tsv on disk holds it, or null.
  models::GameP Saved() {
    auto l = flow::Load(dir + "/" + flow::kSaveName);
    return l.err ? nullptr : l.game;
  }

 private:
  void call(std::function<void()> f) {
    if (!ended) platform::mainthread::Call(std::move(f));
  }
  void wait() {
    std::unique_lock<std::mutex> lk(mu_);
    cv_.wait(lk, [this] { return scriptTurn_; });
  }
  void release() {
    {
      std::lock_guard<std::mutex> lk(mu_);
      scriptTurn_ = false;
    }
    cv_.notify_all();
  }
  // Runs in Paint after the frame is drawn: reads it back when asked, then
  // hands the turn to the script once the frames it asked for are done.
  void afterDraw() {
    if (done_) return;
    if (framesLeft_ > 1) {
      framesLeft_--;
      return;
    }
    framesLeft_ = 0;
    if (shotWanted_) {
      shotWanted_ = false;
      platform::mainthread::Call([this] { readBack(); });
    }
    std::unique_lock<std::mutex> lk(mu_);
    scriptTurn_ = true;
    cv_.notify_all();
    cv_.wait(lk, [this] { return !scriptTurn_; });
  }
  // Two thirds of the size (512 by 512 from the 768 by 768 window), each
  // pixel the area-weighted mean of the 1.5 by 1.5 pixels it covers: small
  // enough for the README, large enough to read its text.
  static void writeSmall(const lorrik::Capture& c, const std::string& path) {
    int w = c.W * 2 / 3, h = c.H * 2 / 3;
    if (w < 1 || h < 1) return;
    // Weights of source pixel i within output pixel o along one axis: the
    // overlap of [i, i + 1) with [1.5 o, 1.5 o + 1.5).
    auto overlap = [](int o, int i) {
      double a = std::max(1.5 * o, double(i)), b = std::min(1.5 * o + 1.5, double(i) + 1);
      return std::max(0.0, b - a);
    };
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++)
        for (int ch = 0; ch < 3; ch++) {
          double sum = 0;
          int y0 = y * 3 / 2, x0 = x * 3 / 2;
          for (int sy = y0; sy <= y0 + 1 && sy < c.H; sy++)
            for (int sx = x0; sx <= x0 + 1 && sx < c.W; sx++)
              sum += overlap(y, sy) * overlap(x, sx) *
                     c.RGBA[(size_t(sy) * size_t(c.W) + size_t(sx)) * 4 + size_t(ch)];
          px[(size_t(y) * size_t(w) + size_t(x)) * 3 + size_t(ch)] = uint8_t(std::lround(std::min(255.0, sum / 2.25)));
        }
    stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3);
  }
  void readBack() {
    auto& g = *engine_->gfx;
    int w = int(g.Frame.W), h = int(g.Frame.H);
    if (w <= 0 || h <= 0) return;
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    shot_.W = w;
    shot_.H = h;
    shot_.RGBA.resize(px.size());
    size_t row = size_t(w) * 4;
    for (int y = 0; y < h; y++)  // GL's rows run bottom to top
      std::copy(px.begin() + long(size_t(h - 1 - y) * row), px.begin() + long(size_t(h - y) * row),
                shot_.RGBA.begin() + long(size_t(y) * row));
  }

  korvane::Main main_;
  std::shared_ptr<lorrik::Lorrik> engine_;
  int64_t now_ = 1700000000000;
  std::mutex mu_;
  std::condition_variable cv_;
  bool scriptTurn_ = false;
  int framesLeft_ = 0;
  bool shotWanted_ = false;
  std::atomic<bool> done_{false};
  lorrik::Capture shot_;
};

}  // namespace korvane::testing
