// Saving and loading on the running frame loop: every part of the game state a save holds comes
// back after the game was changed in between, the rows of a save, and the mends of the write
// and the restore.
#include "persist/save_load.h"

#include <filesystem>

#include "tests/persist/save_scene.h"

namespace {

// The game another save replaces: different in every field a save restores.
const char* const kOtherGame =
    "@@back,./back/street.jpg\n"
    "@@chara,300,40,5,3,./07/shion_normal.png\n"
    "@@chara,900,40,6,4,./07/kurou_normal.png\n"
    "@@bgm,./bgm/Night.mp3\n"
    "@@chView,3\n"
    "@@run\n"
    "@@filter,blue\n"
    "@@cg,com_a,2\n"
    "@@name,紫苑\n"
    "@@ruby,べつ$emp$emp\n"
    "@@message,別の場面の一行目。$別の場面の二行目。$三行目。,normal,./back/street.jpg\n"
    "@@message,別の場面のつづき。$emp$emp\n";

struct RoundTripCase {
  const char* name;
  const char* script;  // the state, ending with the message the save is made at, then "つづき。"
  int slot;            // slot id saved into and loaded from
  bool settleFirst;    // the save is made once every fade has ended (else while they run)
  bool fromCentre;     // the message is centred: the toolbar is hidden, the screen is opened
                       // as its Save button would
};

const RoundTripCase kRoundTrips[] = {
    {"OneLineWithSpeaker", "@@back,./back/room.jpg\n@@name,茜\n@@message,一行だけ。$emp$emp\n", 1,
     true, false},
    {"TwoLinesWithRubyNoSpeaker",
     "@@back,./back/room.jpg\n@@ruby,かざぐるま$ほしぞら$emp\n"
     "@@message,風車が回る。$星空の下で。$emp\n",
     12, true, false},
    {"ThreeLinesWithRubyAndSpeaker",
     "@@back,./back/park.jpg\n@@name,零\n@@ruby,とうろう$emp$よる\n"
     "@@message,灯籠の明かり。$二行目です。$夜の三行目。\n",
     23, true, false},
    {"CentredOnWhite",
     "@@back,./back/room.jpg\n@@message,まんなかの文字。$白い背景に黒い文字。$emp,center\n", 34,
     true, true},
    {"CentredOnBlack",
     "@@name,mess\n@@message,黒い背景の上に。$白い文字で。$emp,center,./back/black.jpg\n", 45, true,
     true},
    {"WindowVariant1", "@@back,./back/room.jpg\n@@chView,2\n@@message,窓の二番目。$emp$emp\n", 56,
     true, false},
    {"WindowVariant2", "@@back,./back/room.jpg\n@@chView,3\n@@message,窓の三番目。$emp$emp\n", 67,
     true, false},
    {"WindowVariant3", "@@back,./back/room.jpg\n@@chView,4\n@@message,窓のない形。$emp$emp\n", 78,
     true, false},
    {"ThreeCharactersSettled",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n"
     "@@chara,1100,60,7,5,./07/shion_normal.png\n@@chara,1200,70,12,20,./07/rei_normal.png\n"
     "@@move,5\n@@message,三人が並ぶ。$emp$emp\n",
     89, true, false},
    {"ThreeCharactersWhileFading",
     "@@back,./back/room.jpg\n@@chara,100,50,3,2,./07/akane_normal.png\n"
     "@@chara,700,60,7,5,./07/shion_normal.png\n@@chara,1200,70,12,20,./07/rei_normal.png\n"
     "@@changeface,20,13,./07/akane_smile.png\n@@message,まだ現れている途中。$emp$emp\n",
     100, false, false},
    {"NoEffect", "@@back,./back/park.jpg\n@@message,効果なし。$emp$emp\n", 2, true, false},
    {"PastAlone", "@@back,./back/park.jpg\n@@filter,past\n@@message,過去だけ。$emp$emp\n", 3, true,
     false},
    {"BlueAlone", "@@back,./back/park.jpg\n@@filter,blue\n@@message,青だけ。$emp$emp\n", 4, true,
     false},
    {"PastWithBlue",
     "@@back,./back/park.jpg\n@@filter,past\n@@filter,blue\n@@message,過去と青。$emp$emp\n", 5,
     true, false},
    {"DashAlone", "@@back,./back/park.jpg\n@@run\n@@message,集中線だけ。$emp$emp\n", 6, true,
     false},
    {"DashWithPast",
     "@@back,./back/park.jpg\n@@run\n@@filter,past\n@@message,集中線と過去。$emp$emp\n", 7, true,
     false},
    {"DashWithBlue",
     "@@back,./back/park.jpg\n@@run\n@@filter,blue\n@@message,集中線と青。$emp$emp\n", 8, true,
     false},
    {"DashPastAndBlue",
     "@@back,./back/park.jpg\n@@run\n@@filter,past\n@@filter,blue\n"
     "@@message,みっつとも。$emp$emp\n",
     9, true, false},
    {"AttackPicture",
     "@@back,./back/room.jpg\n@@attack,./back/attack_beam.jpg,3,2\n"
     "@@message,攻撃の絵。$emp$emp\n",
     10, true, false},
    {"CgOnTheLayer", "@@back,./back/room.jpg\n@@cg,usa_a,1\n@@message,CGが出ている。$emp$emp\n", 11,
     true, false},
    {"MusicPlaying", "@@back,./back/room.jpg\n@@bgm,./bgm/Daily.mp3\n@@message,音楽。$emp$emp\n",
     13, true, false},
    {"NoMusic", "@@back,./back/room.jpg\n@@message,音楽なし。$emp$emp\n", 14, true, false},
    {"LongMusicPath",
     "@@back,./back/room.jpg\n"
     "@@bgm,./bgm/a_very_long_name_for_a_music_file_that_is_longer_than_fifty_two_bytes.mp3\n"
     "@@message,長い名前の音楽。$emp$emp\n",
     15, true, false},
    {"ShiftJisTexts",
     "@@back,./back/room.jpg\n@@name,髙橋　①\n"
     "@@message,「\"引用\"と'単引用'」①$髙い　全角の空白。$～〜∥\n",
     16, true, false},
};

void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }

class RoundTrip : public SaveScene, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // Opens the save screen as the toolbar's Save button does, with the screen picture the frame
  // loop takes, then saves into slot id and leaves with a right click.
  bool saveAsTheToolbarWould(int id) {
    std::vector<Step> steps;
    steps.push_back({[] {
                       GameState& g = game();
                       g.shared.PrevSceneId = g.shared.SceneId;
                       g.shared.SceneId = 4;
                     },
                     [] { return game().shared.SceneId == 4; }});
    addSlotClick(steps, id);
    steps.push_back(unlatched());
    steps.push_back(press(kMouseRight));
    steps.push_back(waitFor([] { return game().shared.SceneId == 1; }));
    steps.push_back(release());
    return runSteps(steps);
  }
};

// Saved, changed into another game, loaded: every field a save holds is back, and the next
// click goes on with the line after the saved message.
TEST_P(RoundTrip, EveryFieldComesBack) {
  const RoundTripCase& c = GetParam();
  std::filesystem::copy_file(
      "bgm/Daily.mp3",
      "bgm/a_very_long_name_for_a_music_file_that_is_longer_than_fifty_two_bytes.mp3");
  startScript(std::string(c.script) + "@@message,つづき。$emp$emp\n");
  addScript("other", kOtherGame);
  GameState& g = game();
  const std::string stateLine = [&] {
    std::string s = c.script;
    s.pop_back();
    return s.substr(s.rfind('\n') + 1);
  }();
  // Up to the saved message (its line has run).
  ASSERT_TRUE(runUntil([&] { return g.shared.AwaitClick == 1 && g.msg.MessageLines[0][0]; }));
  if (c.settleFirst) settleStage();
  settle();
  if (c.fromCentre) {
    ASSERT_TRUE(saveAsTheToolbarWould(c.slot));
  } else {
    ASSERT_TRUE(saveFromToolbar(c.slot));
  }
  settleStage();
  runFrames(20);  // an attack's cover slides away
  const auto saved = restorableState();

  ASSERT_EQ(loadScript("./script/other.rvk5", g.script.cursor), 0);
  g.shared.AwaitClick = 0;
  ASSERT_TRUE(runUntil([&] { return g.script.cursor.lineIndex >= 11 && g.msg.TextComplete; }));
  settleStage();
  settle();
  ASSERT_NE(differences(saved, restorableState()), "") << "the other game changes the state";

  ASSERT_TRUE(loadFromToolbar(c.slot));
  settleStage();
  runFrames(20);
  EXPECT_EQ(differences(saved, restorableState()), "");

  settle();
  clickFrameAndRelease();
  ASSERT_TRUE(runUntil([] { return line0() == "つづき。"; }, 100)) << line0();
}

INSTANTIATE_TEST_SUITE_P(States, RoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
