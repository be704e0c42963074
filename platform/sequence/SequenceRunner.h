#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sequence/Sequence.h"

namespace hr {

struct SequenceEntry {
  Sequence::Handle root;
  Sequence::Handle leaf;  // innermost running step; its wait is what the runner checks
  const void* owner = nullptr;
  std::string tag;
  bool paused = false;
  bool executing = false;  // inside resume(); destruction waits until it returns
  bool stopped = false;
  bool done = false;
  int64_t pausedAt = 0, pausedAtUnscaled = 0;  // ticks; a resume moves the wait on by the pause
  std::shared_ptr<SequenceOutcome> outcome = std::make_shared<SequenceOutcome>();
};

// Resumes every running sequence; one per engine. All calls on the game thread.
class SequenceRunner {
 public:
  SequenceRunner() = default;
  ~SequenceRunner();
  SequenceRunner(const SequenceRunner&) = delete;
  SequenceRunner& operator=(const SequenceRunner&) = delete;

  static SequenceRunner& Current();
  static void SetCurrent(SequenceRunner* runner);

  // Runs the sequence at once up to its first wait, then on frame boundaries.
  SequenceHandle Start(Sequence seq, const void* owner, std::string tag = {});
  // Stops the owner's sequences; an empty tag means all of them.
  void StopOwned(const void* owner, std::string_view tag = {});
  void PauseOwned(const void* owner, bool paused);
  void StopAll();
  int RunningCount(const void* owner = nullptr, std::string_view tag = {}) const;

  void Stop(SequenceEntry& e);
  void SetPaused(SequenceEntry& e, bool paused);

  // Frame loop: the update pass resumes seconds/frame/until waits; the end-of-frame pass the rest.
  void RunUpdatePass();
  void RunEndOfFramePass();

 private:
  void Resume(SequenceEntry& e);
  void Finish(SequenceEntry& e);
  bool Due(const SequenceEntry& e, bool endOfFrame) const;
  void Sweep();

  std::vector<std::shared_ptr<SequenceEntry>> entries_;
  int depth_ = 0;  // nested passes (a sequence starting a sequence) defer sweeping
};

}  // namespace hr
