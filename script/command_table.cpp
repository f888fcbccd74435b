// The one table of script commands: name, handler, and which fields are asset paths (with the
// path the game builds from them) or labels, so that the scenario writer's lint grows with it.
#include <cstring>

#include "script/commands.h"
#include "script/flow_commands.h"
#include "script/stage_commands.h"
#include "script/text_commands.h"
#include "script/usa_commands.h"

namespace {

// Words that stand in an asset field instead of a path.
const char* const kMessageWords[] = {"black", nullptr};            // @@message,..,normal,black
const char* const kMescatWords[] = {"SE", "BGM", nullptr};         // sound kind before the file
const char* const kCharaWords[] = {"bstop", nullptr};              // stop the music
const char* const kBackWords[] = {"null", "NULL", "黒", nullptr};  // a black background
const char* const kNullWords[] = {"null", nullptr};                // no sound / no next picture
const char* const kBgmWords[] = {"NULL", nullptr};                 // fade the music out
const char* const kOffWords[] = {"off", nullptr};                  // close the window
const char* const kRouteWords[] = {"usa", "wav", "maf", "bst", nullptr};  // @@end with a route only

#define NO_ASSETS \
  {}
constexpr const char* P = "%s";  // a path used as given

const CommandRow kCommands[] = {
    // Text
    {"@@message", cmdMessage, {nullptr, nullptr, nullptr, P}, 0, 0, kMessageWords},
    {"@@name", cmdName, NO_ASSETS, 0, 0, nullptr},
    {"@@ruby", cmdRuby, NO_ASSETS, 0, 0, nullptr},
    {"@@mescat", cmdMescat, {nullptr, nullptr, nullptr, P, P}, 0, 0, kMescatWords},
    // Characters and pictures
    {"@@chara", cmdChara, {nullptr, nullptr, nullptr, nullptr, nullptr, P}, 0, 0, kCharaWords},
    {"@@charaload", cmdCharaload, NO_ASSETS, 0, 0, nullptr},
    {"@@changeface", cmdChangeface, {nullptr, nullptr, nullptr, P}, 0, 0, nullptr},
    {"@@hide", cmdHide, NO_ASSETS, 0, 0, nullptr},
    {"@@delchara", cmdDelchara, NO_ASSETS, 0, 0, nullptr},
    {"@@alldel", cmdAlldel, NO_ASSETS, 0, 0, nullptr},
    {"@@move", cmdMove, NO_ASSETS, 0, 0, nullptr},
    {"@@fall", cmdFall, NO_ASSETS, 0, 0, nullptr},
    // Background and effects
    {"@@back", cmdBack, {nullptr, P}, 0, 0, kBackWords},
    {"@@quake", cmdQuake, NO_ASSETS, 0, 0, nullptr},
    {"@@pintout", cmdPintout, NO_ASSETS, 0, 0, nullptr},
    {"@@zoom", cmdZoom, NO_ASSETS, 0, 0, nullptr},
    {"@@blink", cmdBlink, NO_ASSETS, 0, 0, nullptr},
    {"@@filter", cmdFilter, NO_ASSETS, 0, 0, nullptr},
    {"@@attack", cmdAttack, {nullptr, P, nullptr, nullptr, P}, 0, 0, nullptr},
    {"@@blood", cmdBlood, NO_ASSETS, 0, 0, nullptr},
    {"@@shoot", cmdShoot, {nullptr, nullptr, nullptr, P}, 0, 0, kNullWords},
    {"@@timePassed", cmdTimePassed, {nullptr, P}, 0, 0, kNullWords},
    {"@@run", cmdRun, NO_ASSETS, 0, 0, nullptr},
    // Sound
    {"@@seload", cmdSeload, {nullptr, P}, 0, 0, nullptr},
    {"@@seplay", cmdSeplay, NO_ASSETS, 0, 0, nullptr},
    {"@@sestop", cmdSestop, NO_ASSETS, 0, 0, nullptr},
    {"@@bgm", cmdBgm, {nullptr, P}, 0, 0, kBgmWords},
    // Message window and armoured-suit overlay
    {"@@chView", cmdChView, NO_ASSETS, 0, 0, nullptr},
    {"@@armerOn", cmdArmerOn, NO_ASSETS, 0, 0, nullptr},
    {"@@armerOff", cmdArmerOff, NO_ASSETS, 0, 0, nullptr},
    {"@@ecm", cmdEcm, NO_ASSETS, 0, 0, nullptr},
    {"@@usaMode", cmdUsaMode, NO_ASSETS, 0, 0, nullptr},
    {"@@comWindow", cmdComWindow, {nullptr, P}, 0, 0, kOffWords},
    {"@@zoomWin", cmdZoomWin, {nullptr, P}, 0, 0, kOffWords},
    {"@@usaAlart", cmdUsaAlart, NO_ASSETS, 0, 0, nullptr},
    // CG
    {"@@cg", cmdCg, {nullptr, "./08/%s{2}.png"}, 0, 0, nullptr},
    // Flow
    {"@@label", cmdLabel, NO_ASSETS, 0, 0, nullptr},
    {"@@goto", cmdGoto, NO_ASSETS, 1u << 1, 0, nullptr},
    {"@@select", cmdSelect, NO_ASSETS, 0, 0xFFFEu, nullptr},  // fields 1..15 (and any after)
    {"@@nescript", cmdNescript, {nullptr, P}, 0, 0, nullptr},
    {"@@chaim", cmdChaim, NO_ASSETS, 0, 0, nullptr},
    {"@@op", cmdOp, NO_ASSETS, 0, 0, nullptr},  // plays the fixed "./09/Opening.mp4"
    {"@@ending", cmdEnding, {nullptr, P}, 0, 0, nullptr},
    {"@@end", cmdEnd, {nullptr, P}, 0, 0, kRouteWords},  // movie and route, or a route alone
};

#undef NO_ASSETS

constexpr int kCommandCount = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);

}  // namespace

const CommandRow* commandTable() { return kCommands; }

int commandCount() { return kCommandCount; }

const CommandRow* findCommand(const char* name) {
  if (name == nullptr) return nullptr;
  for (const CommandRow& row : kCommands) {
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  return nullptr;
}
