// A scripted player for scene tests that cross the modal scenes: called once per frame (from a
// runUntil perFrame callback, before input is latched), it presses Start in the title, one
// answer of the route question, one given row per choice, and otherwise clicks the stage every
// few frames. Each frame it moves the test clock on, so waits and movies pass in few frames.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "core/display.h"
#include "core/run_flags.h"
#include "core/scene.h"
#include "menus/menus_state.h"
#include "platform/test_hooks.h"
#include "script/script_state.h"
#include "stage/choice_state.h"
#include "stage/message_state.h"

class ScriptedPlayer {
 public:
  // routeX, routeY: layout point of the route answer; answers: the row (1..3) for each choice in
  // order (row 1 after the last); clockStepMs: extra test-clock time per frame.
  ScriptedPlayer(int routeX, int routeY, std::vector<int> answers, int clockStepMs = 50)
      : routeX_(routeX), routeY_(routeY), answers_(std::move(answers)), clockStep_(clockStepMs) {}

  void frame() {
    if (clockStep_ > 0) testClockAdvance(clockStep_);
    ++frame_;
    const Scene scene = currentScene();
    scenes_.insert(scene);
    const std::string path = scriptView().cursor.path;
    if (routeStarted_ && !path.empty() && (scripts_.empty() || scripts_.back() != path)) {
      scripts_.push_back(path);
    }
    const std::string line = messageView().MessageLines[0];
    if (routeStarted_ && !line.empty() && (messages_.empty() || messages_.back() != line)) {
      messages_.push_back(line);
    }
    if (choiceUp_ && !runFlags().ChoicePending) {
      choiceUp_ = false;
      ++choicesMade_;
    }
    if (down_) {
      testSetMouseButtons(0);
      down_ = false;
      return;
    }
    // The title is up once its background shows, or (when its pictures do not load) after a
    // few of its frames.
    titleFrames_ = scene == Scene::Title ? titleFrames_ + 1 : 0;
    if (scene == Scene::Title && (menusView().TitleBack > 0 || titleFrames_ > kGapFrames)) {
      if (routeStarted_) {
        backAtTitle_ = true;
      } else {
        pressWhenDue(1498, 527);  // Start
      }
      return;
    }
    if (scene == Scene::RouteSelect) {
      routeStarted_ = true;
      pressWhenDue(routeX_, routeY_);
      return;
    }
    if (scene == Scene::Script && runFlags().ChoicePending && choiceView().ChoicePanelActive) {
      choiceUp_ = true;
      const size_t k = static_cast<size_t>(choicesMade_);
      const int row = k < answers_.size() ? answers_[k] : 1;
      pressWhenDue(960, 150 + 100 * row);
      return;
    }
    pressWhenDue(960, 650);  // the stage, clear of the rows and the toolbar
  }

  bool routeStarted() const { return routeStarted_; }
  bool backAtTitle() const { return backAtTitle_; }
  int choicesMade() const { return choicesMade_; }
  const std::set<Scene>& scenes() const { return scenes_; }
  const std::vector<std::string>& scripts() const { return scripts_; }    // paths, in order
  const std::vector<std::string>& messages() const { return messages_; }  // first lines, in order

 private:
  static constexpr int kGapFrames = 8;  // frames from one press to the next

  void pressWhenDue(int layoutX, int layoutY) {
    if (frame_ - lastPress_ < kGapFrames) return;
    testSetMouse(static_cast<int>(layoutX * display().ScaleX),
                 static_cast<int>(layoutY * display().ScaleY));
    testSetMouseButtons(kMouseLeft);
    down_ = true;
    lastPress_ = frame_;
  }

  int routeX_, routeY_;
  std::vector<int> answers_;
  int clockStep_;
  int frame_ = 0;
  int titleFrames_ = 0;  // frames in a row in the title scene
  int lastPress_ = -100;
  bool down_ = false;
  bool routeStarted_ = false;
  bool backAtTitle_ = false;
  bool choiceUp_ = false;
  int choicesMade_ = 0;
  std::set<Scene> scenes_;
  std::vector<std::string> scripts_;
  std::vector<std::string> messages_;
};
