// State of the save and load screens: the slot page shown (records, thumbnails, hover), the
// screens' pictures, the slot chosen on the load screen and the resume memo. Reset: the page
// state and pictures live from loadSlotPageImages (screen entry) to releaseSlotPageImages
// (after the screen); the resume memo lives until the next writeSave(0).
#pragma once

#include <cstdint>

#include "db/database.h"
#include "platform/platform.h"

constexpr int kSlotsPerPage = 10;         // two columns of five
constexpr int kSlotPageCount = 10;        // pages 1..10, slot ids 1..100
constexpr int kSlotCount = 100;           // slot ids 1..100; 0 is the resume memo
constexpr int kQuickSlot = kDbQuickSlot;  // the quick slot (F6, F9), on no page
constexpr int kNoSlotChosen = 200;        // LoadSlotChoice when the load screen chose nothing
constexpr int kSlotNameBytes = 21;        // a speaker name: at most 20 bytes and its NUL
constexpr int kSlotMessageBytes = 53;     // the record's message buffer
constexpr int kSlotMessageShown = 28;     // bytes of the message a slot shows
constexpr int kSlotPathBytes = 300;       // a thumbnail path: at most 299 bytes and its NUL
constexpr int kSlotStampBytes = 64;       // a date stamp ("2020/3/5  (THU)", or "null")

// Items of a slot page (HoverItem): 1..10 slot k, 11..20 page button (item - 10), 21 exit,
// 22 the load screen's quick-slot button (left of page 1).
constexpr int kSlotItemNone = 0;
constexpr int kSlotItemPageBase = 10;
constexpr int kSlotItemExit = 21;
constexpr int kSlotItemQuick = 22;

// Looks of a slot-page item: which of its three pictures it shows.
enum SlotLook { kSlotLookOff = 0, kSlotLookOn = 1, kSlotLookOver = 2, kSlotLooks = 3 };

// One slot as its page shows it (Shift-JIS texts).
struct SlotRecord {
  int32_t line = 0;                      // t_save.line; 0 = empty slot
  char scriptName[2000] = {};            // script path of the save
  char name[kSlotNameBytes] = {};        // speaker, "mess" = narration
  char message[kSlotMessageBytes] = {};  // the message's first line, cut to 28 bytes
  char Screen[kSlotPathBytes] = {};      // thumbnail path, "" = none
  int32_t month = 0;                     // stored 0, not shown
  int32_t day = 0;                       // stored 0, not shown
  char savedYmd[kSlotStampBytes] = {};   // date stamp, "null" = none
  char idText[12] = {};                  // the slot id as "%03d"
};

struct SaveState {
  // Page state
  int32_t CurrentSlotPage = 1;              // page shown, 1..10
  SlotRecord SlotRecords[kSlotsPerPage];    // slot k of the page at index k - 1
  uint8_t SlotHasData[kSlotsPerPage] = {};  // 1 = slot k holds a save
  ImageHandle SlotThumbs[kSlotsPerPage] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  int32_t HoverItem = kSlotItemNone;       // item shown Over this frame
  bool HoverPending = false;               // HoverItem goes back to Off after the present
  int32_t LoadSlotChoice = kNoSlotChosen;  // load screen: chosen slot id - 1
  bool LoadRequested = false;              // load screen: a slot was chosen

  // Pictures of the screen shown (-1 none) and the look each item shows now
  ImageHandle Background = -1;                              // "./04/bg.jpg" or "./03/bg.jpg"
  ImageHandle PageImages[kSlotPageCount][kSlotLooks] = {};  // page button p at index p - 1
  ImageHandle BarImages[kSlotLooks] = {-1, -1, -1};         // "./04/bar_*.png", all slots
  ImageHandle ExitImages[kSlotLooks] = {-1, -1, -1};        // "./02/exit_*.png"
  ImageHandle NoDataImage = -1;                             // "./back/NoData.jpg"
  ImageHandle ScreenPicture = -1;       // save screen: "./save/kari.png", the picture of its saves
  int32_t BarLook[kSlotsPerPage] = {};  // SlotLook of slot k's bar
  int32_t PageLook[kSlotPageCount] = {};    // SlotLook of page button p
  int32_t ExitLook = kSlotLookOff;          // SlotLook of the exit button
  bool LeaveRequested = false;              // load screen: a right click asked to leave
  bool ScreenPictureFailed = false;         // the save screen's picture could not be written
  uint8_t SlotDamaged[kSlotsPerPage] = {};  // 1 = slot k holds a save that cannot be loaded
  bool SystemCursorShown = false;           // the system cursor shows (pointer above the window)
  bool QuickShown = false;                  // the load screen shows the quick-slot button
  bool QuickHasData = false;                // the quick slot holds a save
  int32_t QuickLook = kSlotLookOff;         // SlotLook of the quick-slot button

  // The resume memo of the developer build's quick return (writeSave(0))
  SlotRecord ResumeMemo;
};

// The save and load screens' record (saves/slot_page.cpp), read-only, and its reset (a new game).
const SaveState& saveView();
void saveStateReset();
