// The music room: twenty tracks a page in two columns, read from t_music (locked tracks show
// "??????????" and cannot be chosen), with Play, Stop and a loop switch that restarts the playing
// track in the new mode where it stopped. Runs its own frame loop and returns the scene it was
// opened from.
#include "extras/music_room.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/display.h"
#include "core/handles.h"
#include "core/input.h"
#include "core/scene.h"
#include "core/widgets.h"
#include "db/database.h"
#include "extras/extras_internal.h"
#include "stage/message_window.h"
#include "stage/modal_loop.h"
#include "stage/sound.h"

// Runs one modal screen whose data all sits in extrasState().music. musicRoomRun enters, loops and
// leaves. Each frame's step puts every button back to its resting look, then lets the page, list
// and control handlers override looks or act, and the draw shows what they left. readPage fills
// the slots through musicRow. Choosing a track only stores its path, and Play later loads that
// path into the single sound handle. Each press takes the shared input latch, so a held button
// acts once.
static_assert(kDbMusicPages == kExtrasPages, "the music room reads the pages it has buttons for");

// [SECTION] Layout (1920 x 1080 layout units)

constexpr int kColumnLeft[2] = {96, 1249};
// Both columns are 575 units wide (671 - 96 and 1824 - 1249).
constexpr int kColumnRight[2] = {671, 1824};
constexpr int kTrackTop = 188;
// A pitch of 72 with a height of 60 leaves 12 units between tracks, where no slot is hit.
constexpr int kTrackPitch = 72;
constexpr int kTrackHeight = 60;
constexpr int kTrackTextX = 24;  // display name inside its button
constexpr int kTrackTextY = 0;
constexpr int kControlTop = 473;
constexpr int kControlBottom = 567;
// Each control ends where the next one starts, so these four values bound all three rectangles.
constexpr int kPlayLeft = 830, kStopLeft = 918, kReplayLeft = 1000, kReplayRight = 1098;

static const char kLockedTitle[] = "??????????";

// [SECTION] Pure helpers

void musicSlotRect(int slot, int* left, int* top, int* right, int* bottom) {
  // Slot 13, for example, is column 1, row 3: left 1249, top 188 + 72 * 3 = 404, bottom 464.
  const int column = slot < 10 ? 0 : 1;
  *left = kColumnLeft[column];
  *right = kColumnRight[column];
  *top = kTrackTop + kTrackPitch * (slot % 10);
  *bottom = *top + kTrackHeight;
}

// Tests all twenty rectangles whether or not the page fills them, so a caller must still compare
// the result with MusicMaxIndex.
int musicSlotAt(int x, int y) {
  for (int i = 0; i < kMusicPerPage; ++i) {
    int l, t, r, b;
    musicSlotRect(i, &l, &t, &r, &b);
    if (extrasInside(x, y, l, t, r, b)) return i;
  }
  return -1;
}

// The bounds are inclusive and neighbours share an edge, so the order of the tests decides there:
// layout x = 918 counts as Play, not Stop.
int musicControlAt(int x, int y) {
  if (extrasInside(x, y, kPlayLeft, kControlTop, kStopLeft, kControlBottom)) return kMusicPlay;
  if (extrasInside(x, y, kStopLeft, kControlTop, kReplayLeft, kControlBottom)) return kMusicStop;
  if (extrasInside(x, y, kReplayLeft, kControlTop, kReplayRight, kControlBottom)) {
    return kMusicReplay;
  }
  return -1;
}

// [SECTION] The page

// One t_music row: id, name, dispName, loopMs, loopSp, opened.
static int musicRow(void*, const DbRow& row) {
  MusicRoomState& s = extrasState().music;
  const long id = dbRowInt(row, 0);
  // Id 0 would give (0 - 1) % 20 = -1, an index before the array, so such rows are skipped.
  if (id < 1) return 0;
  // Ids start at 1 and wrap per page: 1 and 21 both go to slot 0, 20 and 40 to slot 19.
  const int slot = static_cast<int>((id - 1) % kMusicPerPage);
  MusicSlot& t = s.MusicSlots[slot];
  t = MusicSlot{};
  if (dbRowInt(row, 5) == 1) {
    // A file name refused as too long leaves the slot closed, so it cannot be chosen although its
    // real title is still shown.
    t.opened = extrasRowFileName(row, 1, t.name, sizeof t.name);
    dbRowTextTo(row, 2, t.dispName, sizeof t.dispName);
  } else {
    // The name stays empty and opened stays false from the reset above; only the title is filled
    // in.
    std::strcpy(t.dispName, kLockedTitle);
  }
  debugPrint("id: %d  name: %s\n", static_cast<int>(id), t.name);
  // This is a highest position, not a count of rows: a page holding only ids 1 and 5 gives 5, and
  // the blank slots between are still drawn and hovered.
  if (slot + 1 > s.MusicMaxIndex) s.MusicMaxIndex = slot + 1;
  return 0;
}

// Reads page MusicPage; the slots and MusicMaxIndex of the page read before are cleared first.
static void readPage() {
  MusicRoomState& s = extrasState().music;
  for (MusicSlot& t : s.MusicSlots) t = MusicSlot{};
  // musicRow only ever raises this value, so without the reset a short page would keep the length
  // of a longer one.
  s.MusicMaxIndex = 0;
  const int rc = dbReadMusicPage(s.MusicPage, musicRow, nullptr);
  debugPrint("一応結果を伝えておくよ %d……これで満足かい？\n", rc);
}

// [SECTION] Playing

static void stopTrack() {
  // Leaves MusicPlaying and the resting looks alone; the callers keep those in step.
  MusicRoomState& s = extrasState().music;
  sndStop(s.MusicHandle);
  releaseSound(s.MusicHandle);
}

static void pressPlay() {
  MusicRoomState& s = extrasState().music;
  if (s.MusicPath[0] == '\0') return;  // no track chosen: nothing to play, nothing changes
  takeInputLock();
  // While MusicPlaying is set, Play does nothing more. A track chosen meanwhile only replaces
  // MusicPath and is heard after Stop and then Play.
  if (s.MusicPlaying) return;
  s.PlayRest = s.Play.on;
  s.StopRest = s.Stop.off;
  // Set before the load, so it records that Play was pressed, not that sound came out. After a
  // failed load it stays true until Stop is pressed or the room is left.
  s.MusicPlaying = true;
  debugPrint("%s\n", s.MusicPath);
  // Frees what the handle still holds before the next line overwrites it.
  stopTrack();
  s.MusicHandle = sndLoad(s.MusicPath, 3, -1);
  if (s.MusicHandle < 1) {
    debugPrint("%s が読み込めなかったから、この曲は流せないね\n", s.MusicPath);
    return;
  }
  sndSetVolume(bgmPlayVolume(), s.MusicHandle);
  if (s.MusicLoop) {
    debugPrint("僕もこの曲は気に入っているんだ\n");
    sndPlay(s.MusicHandle, kPlayLoop, 1);
  } else {
    sndPlay(s.MusicHandle, kPlayOnce, 1);
  }
}

// MusicPath and MusicSelected are kept, so the next Play loads the same track and starts it from
// its beginning.
static void pressStop() {
  MusicRoomState& s = extrasState().music;
  takeInputLock();
  if (!s.MusicPlaying) return;
  s.StopRest = s.Stop.on;
  s.PlayRest = s.Play.off;
  s.MusicPlaying = false;
  debugPrint("この曲好きなんだけどな...\n");
  stopTrack();
}

// Toggles the loop; a playing track stops and goes on in the new mode from where it stopped.
static void pressReplay() {
  MusicRoomState& s = extrasState().music;
  takeInputLock();
  s.MusicLoop = !s.MusicLoop;
  if (display().FullScreen) {
    debugPrint(s.MusicLoop ? "ループさせるんだね？任せてよ\n"
                           : "ループやめてしまうんだね。わかったよ\n");
  }
  // With nothing playing, only the flag changes, and pressPlay reads it at the next start.
  if (s.MusicPlaying && s.MusicHandle > 0) {
    sndStop(s.MusicHandle);
    // The last argument is 0 here but 1 in pressPlay: here the track must go on from its stop
    // position, not from the top.
    sndPlay(s.MusicHandle, s.MusicLoop ? kPlayLoop : kPlayOnce, 0);
  }
}

// Chooses an unlocked track of the page: its path becomes the one Play plays.
static void chooseTrack(int slot) {
  MusicRoomState& s = extrasState().music;
  // Taken before the opened test, so holding the button on a locked track does not repeat the
  // attempt every frame.
  takeInputLock();
  const MusicSlot& t = s.MusicSlots[slot];
  if (!t.opened) return;
  std::string name = t.name;
  // A name ending in a line feed would put that character before ".mp3" and the path would not
  // match the file.
  if (!name.empty() && name.back() == '\n') name.pop_back();
  // The name has at most 99 bytes, so with "./bgm/" and ".mp3" the path needs at most 110 bytes
  // with its NUL, within the 128 of MusicPath.
  std::snprintf(s.MusicPath, sizeof s.MusicPath, "./bgm/%s.mp3", name.c_str());
  debugPrint("%s\n", s.MusicPath);
  s.MusicSelected = slot;
}

// [SECTION] Input

// The resting look of every button before this frame's hover and presses.
static void restImages() {
  // The Current images are rebuilt from the lasting state (page, rest looks, loop, selection),
  // which is how a hover look vanishes once the pointer moves off.
  MusicRoomState& s = extrasState().music;
  extrasNavRest(s.MusicPage);
  s.PlayCurrent = s.PlayRest;
  s.StopCurrent = s.StopRest;
  s.ReplayCurrent = s.MusicLoop ? s.Replay.on : s.Replay.off;
  for (int i = 0; i < kMusicPerPage; ++i) {
    s.TrackCurrent[i] = i == s.MusicSelected ? s.Tracks[i].on : s.Tracks[i].off;
  }
}

// Page buttons and exit. Returns true when the exit was pressed.
static bool navInput(int mx, int my, bool left) {
  MusicRoomState& s = extrasState().music;
  ExtrasNav& n = extrasState().nav;
  const int page = extrasPageButtonAt(mx, my);
  if (page >= 0 && page != s.MusicPage) {
    if (!left) {
      n.PageCurrent[page] = n.Pages[page].over;
    } else {
      takeInputLock();
      s.MusicPage = page;
      // The selection is a slot of the old page and would light an unrelated track on the new one.
      // MusicPath is kept, so Play still plays the track chosen before.
      s.MusicSelected = kMusicNoSlot;
      readPage();
      // The looks set at the start of the step belong to the old page and selection, so they are
      // made again before the draw.
      restImages();
    }
  }
  if (extrasExitAt(mx, my)) {
    if (left) {
      takeInputLock();
      n.ExitCurrent = n.Exit.on;
      return true;
    }
    n.ExitCurrent = n.Exit.over;
  }
  return false;
}

static void listInput(int mx, int my, bool left) {
  MusicRoomState& s = extrasState().music;
  const int slot = musicSlotAt(mx, my);
  // Slots past the last filled one do not react, and the chosen track keeps its On look instead of
  // the hover look.
  if (slot < 0 || slot >= s.MusicMaxIndex || slot == s.MusicSelected) return;
  if (!left) {
    s.TrackCurrent[slot] = s.Tracks[slot].over;
    return;
  }
  chooseTrack(slot);
  restImages();
}

static void controlInput(int mx, int my, bool left) {
  MusicRoomState& s = extrasState().music;
  switch (musicControlAt(mx, my)) {
    case kMusicPlay:
      if (left) {
        pressPlay();
        // pressPlay changes only the resting looks, and restImages has already run this frame;
        // copying them here shows the press at once.
        s.PlayCurrent = s.PlayRest;
        s.StopCurrent = s.StopRest;
      } else if (!s.MusicPlaying) {
        s.PlayCurrent = s.Play.over;
      }
      break;
    case kMusicStop:
      if (left) {
        pressStop();
        s.PlayCurrent = s.PlayRest;
        s.StopCurrent = s.StopRest;
      } else {
        s.StopCurrent = s.Stop.over;
      }
      break;
    case kMusicReplay:
      if (left) {
        // The switch shows its hover look only while the loop is off, so an active loop stays
        // visible under the pointer.
        pressReplay();
        s.ReplayCurrent = s.MusicLoop ? s.Replay.on : s.Replay.off;
      } else if (!s.MusicLoop) {
        s.ReplayCurrent = s.Replay.over;
      }
      break;
    default:
      break;
  }
}

// The buttons the pad's focus moves between: the tracks of the page, Play, Stop, LOOP, the page
// buttons and the exit.
static FocusRects musicFocus() {
  // Locked tracks are included, as the loop goes by position and not by opened.
  const MusicRoomState& s = extrasView().music;
  FocusRects rects;
  for (int i = 0; i < s.MusicMaxIndex && i < kMusicPerPage; ++i) {
    int l, t, r, b;
    musicSlotRect(i, &l, &t, &r, &b);
    rects.push_back(focusLayoutRect(l, t, r, b));
  }
  rects.push_back(focusLayoutRect(kPlayLeft, kControlTop, kStopLeft, kControlBottom));
  rects.push_back(focusLayoutRect(kStopLeft, kControlTop, kReplayLeft, kControlBottom));
  rects.push_back(focusLayoutRect(kReplayLeft, kControlTop, kReplayRight, kControlBottom));
  extrasNavFocusRects(rects);
  return rects;
}

// [SECTION] Drawing

static void drawMusicRoom(int mx, int my) {
  const MusicRoomState& s = extrasView().music;
  gfxDrawImageStretched(0, 0, extrasPx(1920), extrasPy(1080), s.MusicBack, 1);
  // Text scales from a 1280 x 720 base while the rectangles use 1920 x 1080 units: a 1920 x 1080
  // screen gives a factor of 1.5.
  const double tx = display().ScreenWidth / 1280.0;
  const double ty = display().ScreenHeight / 720.0;
  for (int i = 0; i < s.MusicMaxIndex; ++i) {
    int l, t, r, b;
    musicSlotRect(i, &l, &t, &r, &b);
    gfxDrawImageStretched(extrasPx(l), extrasPy(t), extrasPx(r), extrasPy(b), s.TrackCurrent[i], 1);
    // Dark on the chosen track's pale look, white on the others.
    const uint32_t colour = i == s.MusicSelected ? colorOf(26, 26, 26) : colorOf(255, 255, 255);
    fontDrawTextScaled(extrasPx(l + kTrackTextX), extrasPy(t + kTrackTextY), tx, ty,
                       s.MusicSlots[i].dispName, colour, messageFontPlain(), colorOf(0, 0, 0), 0);
  }
  gfxDrawImageStretched(extrasPx(kPlayLeft), extrasPy(kControlTop), extrasPx(kStopLeft),
                        extrasPy(kControlBottom), s.PlayCurrent, 1);
  gfxDrawImageStretched(extrasPx(kStopLeft), extrasPy(kControlTop), extrasPx(kReplayLeft),
                        extrasPy(kControlBottom), s.StopCurrent, 1);
  gfxDrawImageStretched(extrasPx(kReplayLeft), extrasPy(kControlTop), extrasPx(kReplayRight),
                        extrasPy(kControlBottom), s.ReplayCurrent, 1);
  extrasNavDraw();
  extrasDrawCursor(mx, my);
}

// [SECTION] Entry and leaving

static void releaseImages() {
  // Serves both entry and leaving: on entry it drops handles still held before new ones are loaded
  // over them.
  MusicRoomState& s = extrasState().music;
  releaseImage(s.MusicBack);
  for (ButtonImages* b : {&s.Play, &s.Stop, &s.Replay, &s.Bar}) releaseButtonImages(*b);
  for (ButtonImages& b : s.Tracks) releaseButtonImages(b);
  extrasNavRelease();
}

static void enterMusicRoom() {
  MusicRoomState& s = extrasState().music;
  s.MusicReturnScene = previousScene();
  releaseImages();
  s.MusicBack = gfxLoadImage("./05/MusicBack.jpg", 0);
  loadButtonImages(s.Play, "./05/MusicPlay");
  loadButtonImages(s.Stop, "./05/MusicStop");
  loadButtonImages(s.Replay, "./05/MusicReplay");
  loadButtonImages(s.Bar, "./05/MusicBar");
  for (int i = 0; i < kMusicPerPage; ++i) {
    loadButtonImages(s.Tracks[i], ("./05/Gift" + std::to_string(i)).c_str());
  }
  extrasNavLoad();
  s.MusicPath[0] = '\0';
  stopTrack();
  s.MusicPlaying = false;
  s.MusicLoop = false;
  s.MusicSelected = kMusicNoSlot;
  // The resting looks are copies of image handles, so they must be set after the buttons are
  // loaded.
  s.PlayRest = s.Play.off;
  s.StopRest = s.Stop.off;
  s.MusicPage = 0;
  readPage();
  s.MusicCount = dbCountMusic();
  restImages();
  // Must come before the loop, whose goesOn ends it as soon as the current scene is not MusicRoom.
  changeScene(Scene::MusicRoom);
}

static Scene leaveMusicRoom() {
  MusicRoomState& s = extrasState().music;
  s.MusicPage = 0;
  stopTrack();
  s.MusicPlaying = false;
  releaseImages();
  return s.MusicReturnScene;
}

// [SECTION] The scene

Scene musicRoomRun() {
  enterMusicRoom();
  bool leaving = false;
  int mx = 0, my = 0;
  ModalScreen screen = extrasModalScreen();
  screen.goesOn = [&] { return !leaving && currentScene() == Scene::MusicRoom; };
  screen.step = [&](const ModalFrame&) {
    extrasFrameMouse(mx, my);
    restImages();
    const bool left = (inMouseButtons() & kMouseLeft) != 0;
    // While the latch is held the step only waits for the left button to come up; hovers and
    // presses count again from the next frame.
    if (latchState().InputLock) {
      if (!left) {
        releaseInputLock();
        debugPrint("ロックを解除したよ\n");
      }
    } else {
      leaving = navInput(mx, my, left);
      // Once the exit is pressed, the same click must not also reach the tracks or the controls.
      if (!leaving) {
        listInput(mx, my, left);
        controlInput(mx, my, left);
      }
    }
  };
  screen.draw = [&] { drawMusicRoom(mx, my); };
  screen.focus = musicFocus;
  runModalLoop(screen);
  return leaveMusicRoom();
}
