// The save and load screens, writing a save and restoring one.
//
// A save is one transaction: the slot's t_save, t_save_detail, t_usa, t_gnode, t_gvnode and
// t_effect rows and the script's read progress are written between one BEGIN and one checked
// COMMIT. The thumbnail goes to "./save/save<id>.png" only after the COMMIT: it is first
// copied to a file named with the digest of the rows it belongs to and renamed over the slot's
// picture once they are committed. A save interrupted between the two leaves that file behind;
// settleSlotThumbnail finishes or drops it by comparing the digest with the rows, so a slot
// is always its old save or its new one, rows and picture together.
//
// Beside the picture, "./save/save<id>.small.png" holds it at the size the slot page draws it,
// so a page reads ten small files rather than ten full screens. It takes the same steps (a
// pending copy named with the digest, renamed after the COMMIT); a slot's old small picture is
// removed before its new picture is put in place, so a small picture is never of another save
// than the picture beside it. A slot without one (an older save, or an interrupted one) gets it
// made from its picture once, at the first page that shows it.
#pragma once

#include <cstdint>
#include <string>

#include "core/scene.h"

struct DbSave;

// Runs the save screen until it is left; the script scene follows.
void saveScreenRun();
// Runs the load screen. Returns Scene::Script when a slot was chosen (LoadSlotChoice is its
// id - 1), otherwise PrevSceneId with LoadSlotChoice kNoSlotChosen.
Scene loadScreenRun();

// Writes the game state into slot id (1..100, or kQuickSlot), or fills only the resume memo (0). 0
// when the save is complete, -1 when it was not written at all (the slot keeps its old save). The
// page shows the new save when the slot is on the page shown and the save is complete.
int writeSave(int id);
// Everything a save of slot id (1..100) would store now, from the game: writeSave's first half.
void captureSave(int id, DbSave& save);
// Writes save as slot id's save (1..100): the rows in one transaction, the picture of the save
// screen put in place after the COMMIT; writeSave's second half. 0, or -1 with the notice and the
// warning of what failed (the slot keeps its old save).
int writeSaveRows(int id, const DbSave& save);
// The date stamp of a save: "2020/3/5  (THU)" (year, month 1-12, day 1-31, weekday 0-6 from
// Sunday).
std::string saveDateStamp(int year, int month, int day, int weekday);
// Path of slot id's thumbnail: "./save/save<id>.png".
std::string slotThumbnailPath(int id);
// Path of its small copy: "./save/save<id>.small.png".
std::string slotSmallThumbnailPath(int id);
// The size of a small copy: the slot's thumbnail box at 1920 x 1080.
constexpr int kSmallThumbWidth = 236;
constexpr int kSmallThumbHeight = 129;
// Finishes or drops what an interrupted save of slot id left in "./save".
void settleSlotThumbnail(int id);

// Reads every row of slot id (1..100) without changing anything. 0 when the slot holds a save,
// -1 when its row is missing or it is empty.
int readSave(int id, DbSave* save);
// Whether a slot row can be loaded at all: its line lies in 1..kScriptMaxLines - 1 and its
// script is a file of ./script/ in the game folder that can be opened. The slot page shows a
// slot that holds a save (line not 0) and fails this as damaged. reason (when given) says why.
bool slotRowLoadable(int line, const char* scriptName, std::string* reason);
// Checks that slot id can be loaded, before anything changes: its rows read and loadable, its
// script read, the line to resume at inside it (after the saved message, found by its text when
// lines moved). 0 when it can: restoreSave(id) then resumes it without reading it again. -1 when
// it cannot: nothing changes, and the reason is shown as a notice and named on the warning
// channel.
int prepareLoad(int id);
// Replaces the running game with a save read by readSave: script and position, message window,
// overlay, registry, stage slots, effects, CG layer, music. The restored message waits for a
// click (a save made at a choice shows the choice again), and the first 600 ms take none. 0 ok;
// -1 when the save cannot be resumed (its script cannot be read, the saved line lies outside
// it): then nothing has changed, and a notice says why.
int restoreSavedGame(int id, const DbSave& save);
// Whether prepareLoad found slot id loadable and its restore has not run yet.
bool loadPrepared(int id);
// prepareLoad (unless it ran for id just before) then the restore. -1 without any change when
// the slot cannot be loaded.
int restoreSave(int id);

// F6: writes the game as it is now into the quick slot, its picture the back buffer as the frame
// just presented it. 0 with the notice "Quick saved."; -1 with the notice of what failed (the
// quick slot keeps its old save).
int quickSave();

// Writes the back buffer as the picture the save screen's saves show ("./save/kari.png"), and its
// small copy ("./save/kari.small.png"), in the frame the save screen opens; a picture that
// cannot be written fails those saves (a small copy that cannot be written is made later).
void takeSaveScreenPicture();
// The picture of the save screen is gone (the screen was left).
void dropSaveScreenPicture();
