// The extras reached as a player reaches them: the title's gift button, the sub-menu's gallery or
// music-room button, the screen itself, and its exit back to the title with the title's music.
#include <gtest/gtest.h>

#include <string>

#include "core/scene.h"
#include "extras/extras_internal.h"
#include "menus/menus_state.h"
#include "tests/extras/extras_scene.h"

using namespace extrastest;

namespace {

struct RoundTripCase {
  const char* name;
  int subRow;  // sub-menu row: 0 gallery, 1 music room
  Scene scene;
};
class ExtrasFromTheTitle : public GameTest, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    bootGame(kAnswerNo);
    testSetWindowActive(true);
  }
};

TEST_P(ExtrasFromTheTitle, OpenFromTheSubMenuAndTheirExitBringsBackTheTitleAndItsMusic) {
  const RoundTripCase c = GetParam();
  const Rect gift = layoutRect(1178, 497 + 115 * 3, 1818, 557 + 115 * 3);
  const Rect sub = layoutRect(438, 497 + 115 * c.subRow, 1078, 557 + 115 * c.subRow);
  int opened = -1;  // frame at which the screen was first seen
  bool menuMusicInGallery = false;
  bool backAtTitle = false;
  const bool done = runUntil(
      [&] {
        backAtTitle = opened >= 0 && currentScene() == Scene::Title && menusView().MenuBgm > 0 &&
                      sndIsPlaying(menusView().MenuBgm) == 1;
        return backAtTitle;
      },
      400,
      [&](int f) {
        pressAt(f, 5, gift);
        pressAt(f, 10, sub);
        if (opened < 0 && currentScene() == c.scene) opened = f;
        if (opened >= 0 && currentScene() == Scene::Gallery && extrasState().gallery.CgBgm > 0) {
          menuMusicInGallery = menuMusicInGallery || sndIsPlaying(extrasState().gallery.CgBgm) == 1;
        }
        if (opened >= 0) pressAt(f, opened + 16, exitButton());
      });
  EXPECT_GE(opened, 0) << "the screen did not open from the sub-menu";
  EXPECT_TRUE(done) << "the exit did not lead back to the title with its music";
  if (c.scene == Scene::Gallery) {
    EXPECT_TRUE(menuMusicInGallery) << "the gallery plays no menu music";
  }
}

const RoundTripCase kRoundTrips[] = {
    {"Gallery", 0, Scene::Gallery},
    {"MusicRoom", 1, Scene::MusicRoom},
};
INSTANTIATE_TEST_SUITE_P(Screens, ExtrasFromTheTitle, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
