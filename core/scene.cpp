// The scene switch: the current scene and its opener, file-private, and the app's exits.
#include "core/scene.h"

namespace {

struct SceneState {
  Scene SceneId = Scene::Title;      // frame-loop scene (changeScene, openScene)
  Scene PrevSceneId = Scene::Title;  // the opener of the scene, where a scene needs to return
};

SceneState gScene;
SceneExits gExits;

}  // namespace

bool isMovieScene(Scene scene) {
  return scene == Scene::EndingMovie || scene == Scene::OpeningMovie || scene == Scene::Movie;
}

Scene currentScene() { return gScene.SceneId; }

Scene previousScene() { return gScene.PrevSceneId; }

void changeScene(Scene next) { gScene.SceneId = next; }

void setSceneExits(const SceneExits& exits) { gExits = exits; }

void askForTitle(TitleSounds sounds) {
  if (gExits.toTitle != nullptr) gExits.toTitle(sounds);
}

void askForProgramEnd() {
  if (gExits.endProgram != nullptr) gExits.endProgram();
}

void openScene(Scene next) { openScene(next, gScene.SceneId); }

void openScene(Scene next, Scene opener) {
  gScene.PrevSceneId = opener;
  gScene.SceneId = next;
}

void setPreviousScene(Scene opener) { gScene.PrevSceneId = opener; }

void sceneReset() { gScene = SceneState{}; }
