// The scene switch.
#include "core/scene.h"

#include "core/game_state.h"

bool isMovieScene(Scene scene) {
  return scene == Scene::EndingMovie || scene == Scene::OpeningMovie || scene == Scene::Movie;
}

void changeScene(Scene next) { game().shared.SceneId = next; }

static SceneExits gExits;

void setSceneExits(const SceneExits& exits) { gExits = exits; }

void askForTitle(TitleSounds sounds) {
  if (gExits.toTitle != nullptr) gExits.toTitle(sounds);
}

void askForProgramEnd() {
  if (gExits.endProgram != nullptr) gExits.endProgram();
}

void openScene(Scene next) { openScene(next, game().shared.SceneId); }

void openScene(Scene next, Scene opener) {
  SharedState& sh = game().shared;
  sh.PrevSceneId = opener;
  sh.SceneId = next;
}
