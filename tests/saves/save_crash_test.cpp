// Saves killed at random moments: a child process writes saves in a loop, each from another game
// state, into a few slots (the quick slot among them) of a copy of "Description", and is killed
// with SIGKILL after a random time. After every kill the file passes SQLite's integrity check and
// every slot, once the next page read has settled what the kill left in "./save", is one whole save
// (rows and thumbnail of the same state) or still the empty slot it was.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <string>

#include "db/additions.h"
#include "db/database.h"
#include "saves/save_load.h"
#include "tests/support/db_test.h"
#include "tests/support/game_test.h"

namespace {

constexpr int kSlots[] = {1, 2, 13, 100, kDbQuickSlot};
constexpr int kSlotsUsed = sizeof kSlots / sizeof kSlots[0];

int slotOf(int i) { return kSlots[i % kSlotsUsed]; }

std::string pictureOf(int i) { return "picture of state " + std::to_string(i); }
std::string smallOf(int i) { return "small picture of state " + std::to_string(i); }

// The save of game state number i: every table of a save gets values that name i.
DbSave saveOfState(int i) {
  DbSave save;
  captureSave(slotOf(i), save);
  save.slot.scriptName = "./script/usa.rvk5";
  save.slot.line = i + 1;  // never 0, the empty slot
  save.slot.name = "n" + std::to_string(i);
  for (int l = 0; l < 3; ++l) {
    save.detail.message[l] = "m" + std::to_string(i) + "-" + std::to_string(l);
  }
  save.slot.message = save.detail.message[0];
  save.detail.BGM = "./bgm/b" + std::to_string(i) + ".mp3";
  save.detail.EffectImage = "a" + std::to_string(i);
  save.usa.enm_rot = i;
  for (int n = 1; n <= 20; ++n) {
    DbGraphNodeRow& node = save.nodes[n - 1];
    node.nodeId = (i + n) % 3 == 0 ? 0 : n;
    node.graphName =
        node.nodeId != 0 ? "./07/g" + std::to_string(i) + "_" + std::to_string(n) + ".png" : "";
    DbGraphViewRow& v = save.views[n - 1];
    v.graphId = n;
    v.nodeId = n;
    v.x = i;
    v.y = n;
    v.bright = 255;
    v.orgx = i + n;
  }
  save.effects.dash = (i & 1) != 0 ? 1 : 0;
  save.effects.past = (i & 2) != 0 ? 1 : 0;
  save.effects.blue = (i & 4) != 0 ? 1 : 0;
  return save;
}

// What is wrong with slot id ("" when it is one whole save, or the empty slot it was).
std::string checkSlot(int id, const DbSave& empty) {
  DbSave s;
  DbConnection* db = dbOpen(kDescriptionFile);
  const int rc = dbReadSave(db, id, &s);
  dbClose(db);
  if (rc != kDbRow) return "no row";
  const bool picture = fileExists(slotThumbnailPath(id).c_str()) == 1;
  const bool small = fileExists(slotSmallThumbnailPath(id).c_str()) == 1;
  if (s.slot.line == 0) {
    if (picture || small) return "an empty slot with a picture";
    return s.detail.message[0] == empty.detail.message[0] && s.views[0].x == empty.views[0].x &&
                   s.usa.enm_rot == empty.usa.enm_rot
               ? ""
               : "an empty slot with rows of a save";
  }
  const int i = s.slot.line - 1;
  const std::string n = std::to_string(i);
  std::string wrong;
  auto expect = [&](bool ok, const char* what) {
    if (!ok) wrong += std::string(what) + " not of state " + n + "; ";
  };
  expect(slotOf(i) == id, "slot");
  expect(s.slot.name == "n" + n, "t_save.name");
  expect(s.detail.message[2] == "m" + n + "-2", "t_save_detail.message3");
  expect(s.detail.BGM == "./bgm/b" + n + ".mp3", "t_save_detail.BGM");
  expect(s.detail.EffectImage == "a" + n, "t_save_detail.EffectImage");
  expect(s.usa.enm_rot == i, "t_usa.enm_rot");
  for (int k = 1; k <= 20; ++k) {
    const DbGraphNodeRow& node = s.nodes[k - 1];
    const bool used = (i + k) % 3 != 0;
    expect(node.nodeId == (used ? k : 0), "t_gnode.nodeId");
    expect(
        node.graphName == (used ? "./07/g" + n + "_" + std::to_string(k) + ".png" : std::string()),
        "t_gnode.graphName");
    expect(s.views[k - 1].x == i && s.views[k - 1].orgx == i + k, "t_gvnode");
  }
  expect(s.effects.dash == (i & 1) && s.effects.past == ((i >> 1) & 1) &&
             s.effects.blue == ((i >> 2) & 1),
         "t_effect");
  expect(picture && readFile(slotThumbnailPath(id)) == pictureOf(i), "the thumbnail");
  // The small copy may be missing (the page makes it again), never of another state.
  expect(!small || readFile(slotSmallThumbnailPath(id)) == smallOf(i), "the small thumbnail");
  return wrong;
}

class SaveCrash : public GameTest {};

TEST_F(SaveCrash, EverySlotIsItsOldOrItsNewSaveAfterAKill) {
  ASSERT_EQ(dbAddGameRows(kDescriptionFile), 0);  // the quick slot's rows, as a start adds them
  DbSave empty;
  {
    DbConnection* db = dbOpen(kDescriptionFile);
    ASSERT_EQ(dbReadSave(db, 1, &empty), kDbRow);
    dbClose(db);
  }
  std::mt19937 random(12);
  std::uniform_int_distribution<int> killAfterUs(0, 40000);
  int next = 0;      // the state the next child starts from
  int killedIn = 0;  // kills that found an interrupted save in "./save"
  for (int trial = 0; trial < 250; ++trial) {
    const int start = next;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::freopen("/dev/null", "w", stdout);
      for (int i = start;; ++i) {
        writeFile("./save/kari.png", pictureOf(i));
        writeFile("./save/kari.small.png", smallOf(i));
        writeSaveRows(slotOf(i), saveOfState(i));
      }
    }
    usleep(static_cast<useconds_t>(killAfterUs(random)));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_EQ(descriptionIntegrity(), "ok") << "trial " << trial;
    if (fileListDir("./save").size() > 1 + kSlotsUsed) ++killedIn;
    for (int id : kSlots) {
      settleSlotThumbnail(id);  // what the next page read does first
      ASSERT_EQ(checkSlot(id, empty), "") << "slot " << id << ", trial " << trial;
    }
    // The children go on from the newest state any slot holds, so states never repeat.
    for (int id : kSlots) {
      DbSave s;
      DbConnection* db = dbOpen(kDescriptionFile);
      dbReadSave(db, id, &s);
      dbClose(db);
      next = std::max(next, s.slot.line + 1);
    }
    next += 8;
  }
  std::printf("kills that left an interrupted save's picture behind: %d of 250\n", killedIn);
}

}  // namespace
