/*
 * Runs one frame by calling the scene passes, sequence passes and optional hooks in a fixed order.
 */
#include "platform/scene/Engine.h"

#include "platform/base/MainThread.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/sequence/SequenceRunner.h"

namespace hr {

void FrameLoop::Step(float unscaledDelta) {
  // Calling an empty std::function throws, so each hook is tested before its call.
  if (onInput) onInput();
  Time::Advance(unscaledDelta);
  MainThread::RunPending();
  if (onMainThreadWork) onMainThreadWork();
  scenes_.RunStarts();
  scenes_.RunUpdates();
  sequences_.RunUpdatePass();
  if (afterSequences) afterSequences();
  scenes_.RunLateUpdates();
  sequences_.RunEndOfFramePass();
  scenes_.ProcessDestroys();
  scenes_.ProcessLoads();
  if (onEndOfFrame) onEndOfFrame();
}

}  // namespace hr
