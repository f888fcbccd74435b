// Help: F1 in the script scene and on the screens of their own, and the title's "?", show the one
// table of keys over the screen until any input, which goes no further; the README's Playing
// list is that table.
#include "stage/help.h"

#include <gtest/gtest.h>

#include <string>

#include "core/input.h"
#include "tests/saves/save_scene.h"

namespace {

// Holds the table from helpRows() against the text commands of the last frame, the marked part of
// README.md and a list of key names. The drawing helpers match whole strings in
// testLastDrawList(), so they say something only after a frame has run. The story test steps
// frames itself with runFrames, while the title and load screen test queues its input and its
// waits and hands them to runSteps. Both of these open the help, look for the rows on screen and
// then check that the screen beneath is still the same one.
bool drawn(const std::string& text) {
  for (const TestDrawCommand& c : testLastDrawList()) {
    if (c.kind == "text" && c.text == text) return true;
  }
  return false;
}

bool everyRowDrawn() {
  // A row counts only when both of its strings were each drawn as one text command; a string split
  // over two draws would not be found.
  for (const HelpRow& row : helpRows()) {
    if (!drawn(row.keys) || !drawn(row.action)) return false;
  }
  return true;
}

class Help : public SaveScene {};

TEST_F(Help, TheReadmesPlayingListIsTheHelpTable) {
  const std::string readme = readFile(std::string(LANTERNFALL_SOURCE_DIR) + "/README.md");
  const std::string open = "build/lanternfall-tool keys` -->\n";
  const size_t start = readme.find(open);
  const size_t end = readme.find("<!-- /keys -->");
  // Both markers must be found before the cut below, since arithmetic on npos would wrap round and
  // take the wrong text.
  ASSERT_NE(start, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(readme.substr(start + open.size(), end - start - open.size()), helpMarkdown());
}

// Every key and mouse action the game answers has its row.
TEST_F(Help, TheTableNamesEveryKeyTheGameAnswers) {
  // Kept by hand: a key the game newly answers is checked only once it is added here.
  const char* const kAnswered[] = {"Left click",
                                   "Enter",
                                   "wheel turned towards",
                                   "Wheel turned away",
                                   "Right click",
                                   "Ctrl",
                                   "A",
                                   "E",
                                   "V",
                                   "Shift + S",
                                   "F6",
                                   "F9",
                                   "F1",
                                   "? on the title",
                                   "toolbar",
                                   "Escape",
                                   "Alt + Enter",
                                   "Pad A",
                                   "Pad B",
                                   "Pad right shoulder",
                                   "Pad Y",
                                   "Pad Start",
                                   "Pad d-pad"};
  for (const char* key : kAnswered) {
    bool found = false;
    for (const HelpRow& row : helpRows()) {
      const std::string keys = row.keys;
      // Names of one or two characters must fill the cell or be followed by a space or comma.
      // Searched for anywhere, "A" would already be found in "Alt + Enter". Longer names may stand
      // anywhere in the cell.
      if (keys == key || keys.find(std::string(key) + " ") != std::string::npos ||
          keys.find(std::string(key) + ",") != std::string::npos ||
          (std::string(key).size() > 2 && keys.find(key) != std::string::npos)) {
        found = true;
      }
    }
    EXPECT_TRUE(found) << key;
  }
}

TEST_F(Help, F1ShowsTheKeysOverTheStoryUntilAKeyWhichGoesNoFurther) {
  startScript("@@back,./back/room.jpg\n@@message,one$emp$emp\n@@message,two$emp$emp\n", 1);
  ASSERT_TRUE(runUntil([] { return line0() == "one" && messageView().TextComplete; }));
  settle();
  testSetKey(kKeyF1, true);
  runFrames(1);
  testSetKey(kKeyF1, false);
  // These frames run with F1 up again, so the help has to stay after the key is released.
  runFrames(2);
  ASSERT_TRUE(helpShown());
  EXPECT_TRUE(everyRowDrawn());
  EXPECT_TRUE(drawn("one")) << "over the story, which still shows";

  testSetKey(kKeyEnter, true);  // closes the help, advances nothing
  runFrames(1);
  testSetKey(kKeyEnter, false);
  // Twenty frames give an Enter that slipped through time to change the line before it is checked.
  runFrames(20);
  EXPECT_FALSE(helpShown());
  EXPECT_FALSE(drawn(helpRows()[0].keys));
  EXPECT_EQ(line0(), "one");
  settle();
  // The next line proves the script could still advance, so the unchanged "one" above was not a
  // script that had stopped.
  clickFrameAndRelease();
  EXPECT_TRUE(runUntil([] { return line0() == "two"; }, 100));
}

TEST_F(Help, TheTitlesQuestionMarkAndF1OnAScreenOfItsOwnShowIt) {
  bootGame();
  changeScene(Scene::Title);
  testSetWindowActive(true);
  // Pushing a step does nothing yet: the lambdas run inside runSteps at the end, in the order they
  // are pushed.
  std::vector<Step> steps;
  steps.push_back(nextFrame());
  steps.push_back(unlatched());
  addClick(steps, 75, 1025);  // the "?"
  steps.push_back(waitFor([] { return helpShown(); }));
  steps.push_back(nextFrame());
  steps.push_back(waitFor([] { return everyRowDrawn(); }));
  // A click closes it (the help takes it whatever the latch), and does not start a route.
  steps.push_back(move(1498, 527));
  steps.push_back(press(kMouseLeft));
  steps.push_back(release());
  steps.push_back(waitFor([] { return !helpShown(); }));
  // A frame passes first, so that a click that reached the title would have had time to change the
  // scene.
  steps.push_back(nextFrame());
  steps.push_back(waitFor([] { return currentScene() == Scene::Title; }));
  // The load screen, a screen of its own: F1 there.
  steps.push_back(open(Scene::Load, Scene::Title));
  steps.push_back(nextFrame());
  // The key goes down and up in separate steps with a frame between them, so that a frame sees it
  // pressed.
  steps.push_back({[] { testSetKey(kKeyF1, true); }, [] { return true; }});
  steps.push_back(nextFrame());
  steps.push_back({[] { testSetKey(kKeyF1, false); }, [] { return true; }});
  steps.push_back(
      waitFor([] { return helpShown() && everyRowDrawn() && currentScene() == Scene::Load; }));
  ASSERT_TRUE(runSteps(steps, 600));
}

}  // namespace
