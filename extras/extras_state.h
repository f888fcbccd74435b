// State of the CG gallery and the music room. Everything here is set again on scene entry; the
// handles are released when the scene is left.
#pragma once

#include <cstdint>

#include "core/scene.h"
#include "core/widgets.h"
#include "platform/platform.h"

constexpr int kExtrasPages = 3;         // page buttons 1..3 of both screens
constexpr int kCgPerPage = 12;          // gallery cells: four columns, three rows
constexpr int kCgVariants = 20;         // flg1 .. flg20 of a t_cg row
constexpr int kGalleryNameBytes = 100;  // CG name with its NUL, Shift-JIS
constexpr int kMusicPerPage = 20;       // track slots: two columns of ten
constexpr int kMusicTextBytes = 100;    // file name and display name with their NUL, Shift-JIS
constexpr int kMusicPathBytes = 128;    // "./bgm/" + name + ".mp3"
constexpr int kMusicNoSlot = -1;        // MusicSelected: no track chosen on this page

// One gallery picture of the page being shown.
struct CgEntry {
  char name[kGalleryNameBytes] = {};  // CG name (Shift-JIS); "" when the page has no row here
  bool unlocked[kCgVariants] = {};    // variant i + 1 is unlocked (its flag is 1)
  bool anyUnlocked = false;           // at least one variant is unlocked
  int32_t firstUnlocked = 0;          // number (1-based) of the first unlocked variant; 0 none
};

// One track slot of the music-room page being shown.
struct MusicSlot {
  char name[kMusicTextBytes] = {};      // file name without folder and extension; "" when locked
  char dispName[kMusicTextBytes] = {};  // title shown; "??????????" when locked
  bool opened = false;                  // the slot holds a row whose track is unlocked
};

// The page buttons and the exit button, shared by both screens (only one is open at a time).
struct ExtrasNav {
  ButtonImages Pages[kExtrasPages];                      // "./04/p1" .. "./04/p3"
  ImageHandle PageCurrent[kExtrasPages] = {-1, -1, -1};  // drawn this frame
  ButtonImages Exit;                                     // "./05/GiftExit"
  ImageHandle ExitCurrent = -1;                          // drawn this frame
  bool SystemCursorShown = false;                        // system cursor shown above the window
  int32_t MouseY = 0;                                    // mouse y of the previous frame, pixels
};

struct GalleryState {
  CgEntry CgEntries[kCgPerPage];           // the page's pictures, index row x 4 + column
  int32_t CgPage = 0;                      // page shown, 0..2
  int32_t CgCount = 0;                     // rows of t_cg
  ImageHandle CgThumbs[kCgPerPage] = {};   // thumbnail of each cell, or CgPlaceholder; < 1 none
  ImageHandle CgViewer[kCgVariants] = {};  // loaded variants in order, < 1 after the last
  int32_t CgViewPos = 0;                   // index into CgViewer of the variant shown
  bool CgViewing = false;                  // the full-screen viewer is open
  ImageHandle CgBack = -1;                 // "./05/CGBack.jpg"
  ImageHandle CgPlaceholder = -1;          // "./05/CG_Gray.png", the locked look
  SoundHandle CgBgm = -1;                  // "./bgm/Menu.mp3" while the gallery is open
  Scene CgReturnScene = Scene::Title;      // PrevSceneId found on entry: where it returns
};

struct MusicRoomState {
  MusicSlot MusicSlots[kMusicPerPage];             // the page's tracks, index (id - 1) mod 20
  int32_t MusicPage = 0;                           // page shown, 0..2
  int32_t MusicCount = 0;                          // rows of t_music
  int32_t MusicMaxIndex = 0;                       // highest slot filled on the page + 1
  int32_t MusicSelected = kMusicNoSlot;            // slot chosen on this page
  char MusicPath[kMusicPathBytes] = {};            // path of the chosen track; "" none
  SoundHandle MusicHandle = -1;                    // the track playing or paused
  bool MusicPlaying = false;                       // Play pressed and not stopped since
  bool MusicLoop = false;                          // the track plays looping
  ImageHandle MusicBack = -1;                      // "./05/MusicBack.jpg"
  ButtonImages Play, Stop, Replay, Bar;            // the controls ("./05/Music*")
  ImageHandle PlayCurrent = -1, StopCurrent = -1;  // drawn this frame
  ImageHandle ReplayCurrent = -1;
  ImageHandle PlayRest = -1, StopRest = -1;      // look when not hovered
  ButtonImages Tracks[kMusicPerPage];            // "./05/Gift" + slot
  ImageHandle TrackCurrent[kMusicPerPage] = {};  // drawn this frame
  Scene MusicReturnScene = Scene::Title;         // PrevSceneId found on entry
};

struct ExtrasState {
  ExtrasNav nav;         // page and exit buttons, cursor of the screen open
  GalleryState gallery;  // CG gallery
  MusicRoomState music;  // music room
};

// The extras' record (extras/extras_internal.cpp), read-only, and its reset (a new game).
const ExtrasState& extrasView();
void extrasStateReset();
