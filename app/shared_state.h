// The flags that several subsystems set by design, and the display mode that start-up, the
// settings loader and the configuration screen all apply. Any subsystem may write these.
#pragma once

#include <cstdint>

#include "app/scene.h"

// Values of window_size (as the settings row stores them).
enum WindowSize : int32_t {
  kWindow1280x720 = 1,       // a window of 1280 x 720
  kWindow960x540 = 2,        // a window of 960 x 540, for a small desktop
  kFullScreen1920x1080 = 3,  // full screen at 1920 x 1080
};

struct SharedState {
  // Scenes
  Scene SceneId = Scene::Title;      // frame-loop scene (changeScene, openScene)
  Scene PrevSceneId = Scene::Title;  // the opener of the scene, where a scene needs to return
  // Input latch and waiting
  bool InputLock = false;          // an input was accepted and has not been released yet
  int32_t InputLockTime = 0;       // ms tick of the last accepted input or latch event
  bool InputLockKept = false;      // the latch stays at least until InputLockKeptUntil
  int32_t InputLockKeptUntil = 0;  // ms tick before which the script scene does not release it
  int32_t AwaitClick = 0;          // 1 while the script waits for the player
  bool StageHold = false;          // an effect holds the script until its animation ends
  bool ChoicePending = false;      // a choice is shown and not chosen yet
  bool SkipMode = false;           // skipping: text shown whole, lines run without waiting
  bool AutoMode = false;           // auto-advance 2000 ms after the text is complete
  bool ScriptStopped = false;      // the interpreter runs no line
  // Timing
  int32_t FrameDelayMs = 30;  // sleep before each present, ms
  float BgmFadeStep = 0.0f;   // music volume removed per frame during a fade-out
  // Display mode
  WindowSize window_size = kWindow1280x720;  // the window or full screen in use
  int32_t ScreenWidth = 1280;                // back-buffer size, pixels
  int32_t ScreenHeight = 720;
  bool FullScreen = false;
  double ScaleX = 1280 / 1920.0;  // ScreenWidth / 1920
  double ScaleY = 720 / 1080.0;   // ScreenHeight / 1080
};
