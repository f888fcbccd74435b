// The flags that several subsystems set by design, and the display mode that start-up, the
// settings loader and the configuration screen all apply. Any subsystem may write these.
#pragma once

#include <cstdint>

struct SharedState {
  // Scenes
  int32_t SceneId = 0;      // frame-loop scene: 0 title, 1 script, 2 backlog, 3 route, 4 save,
                            // 5 load, 6 config, 7 gallery, 9 music room, 10 back to title,
                            // 11-13 movies, 20 quit chosen in the title, 9999 quit
  int32_t PrevSceneId = 0;  // scene before the last change, where a scene needs to return
  // Input latch and waiting
  bool InputLock = false;      // an input was accepted and has not been released yet
  int32_t InputLockTime = 0;   // ms tick of the last accepted input or latch event
  int32_t AwaitClick = 0;      // 1 while the script waits for the player
  bool StageHold = false;      // an effect holds the script until its animation ends
  bool ChoicePending = false;  // a choice is shown and not chosen yet
  bool SkipMode = false;       // skipping: text shown whole, lines run without waiting
  bool AutoMode = false;       // auto-advance 2000 ms after the text is complete
  bool ScriptStopped = false;  // the interpreter runs no line
  // Timing
  int32_t FrameDelayMs = 30;  // sleep before each present, ms
  float BgmFadeStep = 0.0f;   // music volume removed per frame during a fade-out
  // Display mode
  int32_t window_size = 1;     // 1 window 1280 x 720, 2 window 960 x 540, 3 full screen 1920 x 1080
  int32_t ScreenWidth = 1280;  // back-buffer size, pixels
  int32_t ScreenHeight = 720;
  bool FullScreen = false;
  double ScaleX = 1280 / 1920.0;  // ScreenWidth / 1920
  double ScaleY = 720 / 1080.0;   // ScreenHeight / 1080
};
