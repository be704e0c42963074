/*
 * Checks how the dialog stack opens, closes and animates dialogs, and how it pauses a location.
 * KeyRun supplies the scene, the stack under test (`keys`) and the frame steps. Opening and
 * closing change the current and previous handles within the call, while hiding the object takes
 * frames, so the tests read the handles straight away and step before they expect a closed dialog
 * to be hidden. Expected frame counts rest on 45 frames a second.
 */
#include <gtest/gtest.h>

#include "core/AppController.h"
#include "core/DialogPanelManager.h"
#include "core/HelpFunctions.h"
#include "core/PanelFadeAnimationScript.h"
#include "platform/base/FileText.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "tests/core/KeyInputFixture.h"
#include "tests/support/TempDir.h"

namespace hr {
namespace {

// Starts each test in the main menu at scene index 1; the test about pausing enters a location
// itself.
class DialogStackTest : public ::testing::Test {
 protected:
  DialogStackTest() { k.EnterScene("MainMenu", 1); }
  // Frames until the object is hidden or gone, at most `limit`.
  int FramesUntilHidden(SceneObject* dialog, int limit = 200) {
    // Closing may destroy the object, so the loop asks a handle, which then gives null, and not
    // the raw pointer.
    Handle<SceneObject> h(dialog);
    for (int i = 0; i < limit; ++i) {
      // Tested before the step, so a dialog already hidden gives 0 and otherwise the result is the
      // number of steps made.
      if (!h.get() || !h->activeSelf()) return i;
      k.Step();
    }
    return limit;
  }
  test::KeyRun k;
};

TEST_F(DialogStackTest, TwoDeepOpenAndCloseSequences) {
  auto& keys = k.keys();
  auto *a = k.Dialog("A"), *b = k.Dialog("B"), *c = k.Dialog("C");
  keys.ActivateDialog(a);
  EXPECT_TRUE(a->activeSelf());
  keys.ActivateDialog(b);
  EXPECT_EQ(keys.currentActiveDialog.get(), b);
  EXPECT_EQ(keys.previousActiveDialog.get(), a);
  keys.DeactivateDialog(b, false);
  EXPECT_EQ(keys.currentActiveDialog.get(), a);
  // 0.1 * 45 is 4.5, so the fifth frame is the first one past the delay.
  EXPECT_EQ(FramesUntilHidden(b), 5);  // 0.1 s at 45 frames a second
  EXPECT_TRUE(a->activeSelf());

  keys.ActivateDialog(b);
  // Current is b and previous is a at this point, so opening c moves b into the one previous slot
  // and a drops out.
  keys.ActivateDialog(c);
  EXPECT_EQ(keys.previousActiveDialog.get(), b);
  keys.DeactivateDialog(c, false);
  EXPECT_EQ(keys.currentActiveDialog.get(), b);
  // Lets the close of c finish, so that the close of b starts at once and does not queue.
  k.Step(10);
  keys.DeactivateDialog(b, false);
  EXPECT_FALSE(keys.isDialogOpened()) << "only one earlier dialog is remembered";
  // The stack has forgotten a, but forgetting a dialog does not hide it.
  EXPECT_TRUE(a->activeSelf());
}

TEST_F(DialogStackTest, OpeningTheCurrentDialogAgainKeepsOneEntry) {
  auto& keys = k.keys();
  auto* a = k.Dialog("A");
  keys.ActivateDialog(a);
  // Were a also stored as its own previous dialog, the close below would make it current again and
  // isDialogOpened would stay true.
  keys.ActivateDialog(a);
  EXPECT_FALSE(keys.previousActiveDialog.get());
  keys.DeactivateDialog(a, false);
  EXPECT_FALSE(keys.isDialogOpened());
}

TEST_F(DialogStackTest, ClosingADialogThatIsNotCurrentLeavesTheCurrentOne) {
  auto& keys = k.keys();
  auto *a = k.Dialog("A"), *b = k.Dialog("B");
  keys.ActivateDialog(a);
  keys.ActivateDialog(b);
  // a sits in the previous slot here, so closing it must empty that slot, or closing b later would
  // return to a hidden dialog.
  keys.DeactivateDialog(a, false);
  EXPECT_EQ(keys.currentActiveDialog.get(), b);
  EXPECT_FALSE(keys.previousActiveDialog.get());
  FramesUntilHidden(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
}

TEST_F(DialogStackTest, ClosesAskedDuringACloseWaitTheirTurn) {
  auto& keys = k.keys();
  auto *a = k.Dialog("A", true), *b = k.Dialog("B"), *box = k.Dialog("Dialog");
  Handle<SceneObject> boxHandle(box);
  keys.ActivateDialog(a);
  keys.ActivateDialog(b);
  keys.ActivateDialog(box);
  // Three closes in one frame: the box starts closing, b and a queue behind it, hence the count of
  // 2. Opening the box had already pushed a out of the stack, yet its close is still carried out.
  keys.DeactivateDialog(box, true);
  keys.DeactivateDialog(b, false);
  keys.DeactivateDialog(a, false);
  EXPECT_FALSE(keys.isDialogOpened());
  EXPECT_TRUE(keys.closeDialogInProcess);
  EXPECT_EQ(keys.queuedCloses(), 2u);
  EXPECT_EQ(FramesUntilHidden(box), 5);
  EXPECT_FALSE(boxHandle.get()) << "the message box is destroyed";
  EXPECT_TRUE(b->activeSelf());
  // Counted from the frame the box went, so at least 5 shows that b did not close alongside it;
  // the range leaves room for the hand-over between two closes.
  int bFrames = FramesUntilHidden(b);
  EXPECT_GE(bFrames, 5);
  EXPECT_LE(bFrames, 7);
  // 0.5 * 45 is 22.5 frames, counted from the end of b's close, again with some room for the
  // hand-over.
  int aFrames = FramesUntilHidden(a);
  EXPECT_GE(aFrames, 22) << "a dialog with the fade closes after 0.5 s";
  EXPECT_LE(aFrames, 25);
  k.Step(2);
  EXPECT_FALSE(keys.closeDialogInProcess);
}

TEST_F(DialogStackTest, ADialogOpenedAgainBeforeItsCloseStaysOpen) {
  auto& keys = k.keys();
  auto *a = k.Dialog("A"), *b = k.Dialog("B");
  keys.ActivateDialog(a);
  keys.ActivateDialog(b);
  keys.DeactivateDialog(b, false);
  keys.DeactivateDialog(a, false);
  // The close of a is still queued behind b's when a opens again, so it must be dropped; 30 frames
  // are enough for both closes to have run.
  keys.ActivateDialog(a);
  k.Step(30);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_EQ(keys.currentActiveDialog.get(), a);
}

TEST_F(DialogStackTest, ALocationIsPausedByItsFirstDialogAndResumedOnlyByTheStack) {
  k.EnterScene("Attic", 2);
  // From here on the stack's pauses show up in k.flags.
  k.RegisterFindController();
  auto& keys = k.keys();
  auto *a = k.Dialog("A"), *b = k.Dialog("B");
  keys.ActivateDialog(a);
  EXPECT_TRUE(k.flags.pauseScoreTimer);
  EXPECT_TRUE(k.flags.ignoreClickCounting);
  keys.ActivateDialog(b);
  keys.DeactivateDialog(b, false);
  EXPECT_TRUE(k.flags.pauseScoreTimer);
  // The flags are released by the call that empties the stack, not at the end of the hiding
  // animation, so no step is needed before the checks.
  keys.DeactivateDialog(a, false);
  EXPECT_FALSE(k.flags.pauseScoreTimer);
  EXPECT_FALSE(k.flags.ignoreClickCounting);
  // Lets the closes of b and a finish before a is opened again.
  k.Step(20);

  // Paused by someone else: the dialog neither pauses nor resumes it.
  k.flags.pauseScoreTimer = true;
  keys.ActivateDialog(a);
  EXPECT_FALSE(k.flags.ignoreClickCounting);
  keys.DeactivateDialog(a, false);
  EXPECT_TRUE(k.flags.pauseScoreTimer);
  k.Step(20);

  // A rule that cancelled the standard logic keeps taps ignored.
  k.flags.pauseScoreTimer = false;
  keys.ActivateDialog(a);
  // Set while the dialog is open, so the close resumes the timer but must leave
  // ignoreClickCounting as it is.
  k.flags.cancelStandardLogic = true;
  keys.DeactivateDialog(a, false);
  EXPECT_FALSE(k.flags.pauseScoreTimer);
  EXPECT_TRUE(k.flags.ignoreClickCounting);
}

TEST_F(DialogStackTest, TheOpenAnimationGrowsToExactlyFullSize) {
  auto* a = k.Dialog("A", true);
  auto* panel = a->FindChild("Panel");
  k.keys().ActivateDialog(a);
  std::vector<float> scales;
  for (int i = 0; i < 20; ++i) {
    k.Step();
    scales.push_back(panel->transform().localScale().x);
  }
  EXPECT_FLOAT_EQ(scales.front(), 0.35f);
  for (float s : scales) EXPECT_LE(s, 1.f);
  EXPECT_EQ(scales.back(), 1.f);
  // Index 13 is the fourteenth step: 0.3 + 14 * 0.05 = 1, while index 12 is still at 0.95. The
  // comparison is exact, so rounding errors from repeated adding must not remain in the final
  // scale.
  EXPECT_EQ(scales[13], 1.f) << "fourteen steps of 0.05 from 0.3";
  EXPECT_LT(scales[12], 1.f);
}

TEST_F(DialogStackTest, TheHideFadesGroupsAndGraphicsToNothingAndResetBringsThemBack) {
  auto* grouped = k.Dialog("Grouped", true);
  auto* group = grouped->AddComponent<CanvasGroup>();
  auto* plain = k.Dialog("Plain");
  auto* panel = SceneObject::Create("Panel", plain, true);
  auto* image = panel->AddComponent<UIImage>();
  auto* text = panel->AddComponent<Text>();
  // The loop below starts stepping right after this, so the first scale it records is 0.3 + 0.05 =
  // 0.35.
  image->color.a = 0.8f;
  plain->AddComponent<PanelFadeAnimationScript>();  // takes the alphas as they are now
  auto& keys = k.keys();
  keys.ActivateDialog(grouped);
  keys.ActivateDialog(plain);
  k.Step(20);
  // Setting the flag directly runs the hiding animation without asking the stack for a close.
  grouped->GetComponent<PanelFadeAnimationScript>()->hidePanel = true;
  plain->GetComponent<PanelFadeAnimationScript>()->hidePanel = true;
  k.Step(120);
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(image->color.a, 0.f);
  EXPECT_EQ(text->color.a, 0.f);
  EXPECT_FLOAT_EQ(plain->FindChild("Panel")->transform().localScale().x, 0.3f);
  HelpFunctions::PlayDialogAnimation(plain);
  HelpFunctions::PlayDialogAnimation(grouped);
  // The restored alphas are read one frame after the animation is started again; the image must
  // return to its own 0.8, not to 1.
  k.Step();
  EXPECT_FLOAT_EQ(image->color.a, 0.8f);
  EXPECT_EQ(text->color.a, 1.f);
  EXPECT_EQ(group->alpha, 1.f);
}

TEST_F(DialogStackTest, TheMessageBoxShowsItsTextsAndClosesOnOk) {
  k.disk.WriteContent("Templates/Dialog.json",
                      *ReadFileText(test::SourceDir() / "content/Templates/Dialog.json"));
  auto* box = k.run->fx.scenes.loader().Instantiate("Dialog", nullptr);
  ASSERT_TRUE(box);
  auto* manager = box->GetComponent<DialogPanelManager>();
  auto text = [box](const char* path) { return box->FindChild(path)->GetComponent<Text>(); };
  EXPECT_EQ(text("Panel/OkButton/Label")->text, "alert_ok");  // no language yet: the key

  // With an empty second argument the first one goes into the big text, and the title and small
  // text are hidden; with both filled it is the other way round.
  manager->SetDialog("alert_error", "");
  EXPECT_EQ(text("Panel/BigText")->text, "alert_error");
  EXPECT_TRUE(box->FindChild("Panel/BigText")->activeSelf());
  EXPECT_FALSE(box->FindChild("Panel/Title")->activeSelf());
  EXPECT_FALSE(box->FindChild("Panel/Text")->activeSelf());
  manager->SetDialog("Error", "No Internet connection!");
  EXPECT_EQ(text("Panel/Title")->text, "Error");
  EXPECT_EQ(text("Panel/Text")->text, "No Internet connection!");
  EXPECT_FALSE(box->FindChild("Panel/BigText")->activeSelf());

  Handle<SceneObject> handle(box);
  k.keys().ActivateDialog(box);
  manager->OkButton();
  EXPECT_FALSE(k.keys().isDialogOpened());
  // Just over 0.5 s at 45 frames a second, by which time the box must be destroyed and not merely
  // hidden.
  k.Step(24);
  EXPECT_FALSE(handle.get());
}

}  // namespace
}  // namespace hr
