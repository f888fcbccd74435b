// The scenes of the frame loop by name, with the values the game has always stored for them, and
// the scene switch: the current scene (SceneId) and its opener (PrevSceneId) are this module's
// own, changed only through changeScene, openScene and setPreviousScene. The scene graph (which
// scene leads to which, and through what) stands at the top of app/frame_loop.cpp. Reset: a new
// game (sceneReset).
#pragma once

#include <cstdint>

enum class Scene : int32_t {
  Title = 0,          // the title menu (menus/title.cpp), modal
  Script = 1,         // the script runs: one line per frame at most
  Backlog = 2,        // the backlog view over the stage
  RouteSelect = 3,    // the route question (menus/route_select.cpp), modal
  Save = 4,           // the save screen (saves/save_load.cpp), modal
  Load = 5,           // the load screen (saves/save_load.cpp), modal
  Config = 6,         // the configuration screen (menus/config.cpp), modal
  Gallery = 7,        // the CG gallery (extras/gallery.cpp), modal
  MusicRoom = 9,      // the music room (extras/music_room.cpp), modal
  BackToTitle = 10,   // goes on to the title at once
  EndingMovie = 11,   // the movie of a route's end; the title follows
  OpeningMovie = 12,  // the opening movie; a click after 5000 ms skips it; the script follows
  Movie = 13,         // a movie without skip; the script follows
  QuickLoad = 14,     // the quick slot loaded at once (F9); its opener follows when it cannot be
  QuitChosen = 20,    // only inside the title menu: the exit button was pressed
  Quit = 9999,        // the frame loop ends
};

// True for the three movie scenes (EndingMovie, OpeningMovie, Movie).
bool isMovieScene(Scene scene);

// The frame loop's scene (SceneId) and the opener of the scene, where a scene needs to return
// (PrevSceneId).
Scene currentScene();
Scene previousScene();

// Changes SceneId to next. PrevSceneId stays.
void changeScene(Scene next);
// Opens next from the current scene: PrevSceneId = SceneId, then SceneId = next. For the scenes
// that go back to their opener (save, load, configuration from the toolbar or the title).
void openScene(Scene next);
// The same with the opener given: the title names itself, whatever SceneId holds by then.
void openScene(Scene next, Scene opener);
// PrevSceneId = opener, SceneId as it is (a scene opened in steps, the backlog from the toolbar).
void setPreviousScene(Scene opener);
// Both back to the title (the exits stay registered).
void sceneReset();

// Whether the way back to the title also releases the ten sound effects (the player's own Return
// does; the route's end and the movies keep them).
enum class TitleSounds { Kept, Released };

// The ways out of a running scene that belong to the app: back to the title (returnToTitle,
// app/title_return.cpp) and the end of the program (shutdownGame, app/lifecycle.cpp). The app
// registers them at start-up (initGame), so the subsystems below it that lead there (the toolbar's
// Return, the route's end, a movie that cannot be opened, the title's exit, Escape in the route
// question) ask for them here without including the app. Nothing happens before the app
// registered them.
struct SceneExits {
  void (*toTitle)(TitleSounds sounds) = nullptr;
  void (*endProgram)() = nullptr;
};
void setSceneExits(const SceneExits& exits);
// Back to the title through the app's one way there.
void askForTitle(TitleSounds sounds);
// The program ends through its one shutdown path (guard, console, platform); the frame loop then
// leaves at once.
void askForProgramEnd();
