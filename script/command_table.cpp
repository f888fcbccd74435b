// The one table of script commands. Each row holds the command's name and handler, what it does
// in one sentence, an example line, and what each field holds (paths with the file the game
// opens, labels, choices, words, numbers with their ranges), so that the scenario writer's
// reference and lint grow with it.
#include <climits>
#include <cstring>

#include "script/commands.h"
#include "script/flow_commands.h"
#include "script/stage_commands.h"
#include "script/text_commands.h"
#include "script/usa_commands.h"

namespace {

// As a field's min this lets negative values through: kX and kY use it, so a picture's left or top
// edge may lie off the screen, and @@zoom uses it for kind, where only 11 has a meaning of its
// own.
constexpr int kAny = INT_MIN;  // no lower bound
// Also used with a real lower bound: @@zoom's z runs from 1 to kAll, which keeps out the zero that
// 1 + 2 / z cannot divide by. With z = 2 the factor is 1 + 2 / 2 = 2.
constexpr int kAll = INT_MAX;  // no upper bound

// Counted in bytes at two per full-width character (26 x 2 = 52). The same kana or kanji take
// three bytes in UTF-8, so a length measured on UTF-8 text does not compare with this limit.
constexpr int kMessageBytes = 52;     // a message line: 26 full-width characters
// By the same count as a message line, ten full-width characters.
constexpr int kNameBytes = 20;        // a speaker name
constexpr int kRubyBytes = 208;       // a ruby line of @@ruby
// Kept apart from kRubyBytes because the two commands accept different lengths: a ruby line that
// fits @@ruby can be too long for @@mescat.
constexpr int kMescatRubyBytes = 53;  // a ruby line of @@mescat

// A field of a kind; the helpers below add what the kind needs.
constexpr FieldSpec field(const char* name, FieldKind kind, const char* meaning,
                          const char* const* words = nullptr) {
  // The helpers run at compile time, and a constant cannot hold an uninitialised member. A member
  // added to FieldSpec therefore needs a default value there, or kCommands stops compiling.
  // Whatever a helper does not set keeps that default.
  FieldSpec f;
  f.name = name;
  f.kind = kind;
  f.meaning = meaning;
  // Null when the field has no fixed words. No length travels with the pointer, so a list has to
  // end in nullptr, as the arrays below do.
  f.words = words;
  return f;
}
constexpr FieldSpec text(const char* name, int maxBytes, const char* meaning) {
  FieldSpec f = field(name, FieldKind::kText, meaning);
  // The same member holds a byte length here and the largest value in number(), so max can only be
  // read together with kind.
  f.max = maxBytes;
  return f;
}
constexpr FieldSpec lines(const char* name, int maxBytes, const char* meaning,
                          const char* const* words = nullptr) {
  FieldSpec f = field(name, FieldKind::kLines, meaning, words);
  // The limit is for one line, not for the whole field. In the @@message example the $ signs part
  // the lines, and the second, 今日はいい天気だね。, has 10 full-width characters, 20 of its 52 bytes.
  f.max = maxBytes;
  return f;
}
constexpr FieldSpec number(const char* name, int min, int max, const char* meaning) {
  FieldSpec f = field(name, FieldKind::kNumber, meaning);
  // Both ends belong to the range: @@seplay gives 0 and 9 for its ten ring positions, and slots 1
  // to 20 include 20.
  f.min = min;
  f.max = max;
  return f;
}
constexpr FieldSpec numbers(const char* name, const char* meaning) {
  // Takes no range, so min and max stay at their defaults. The unit and the order of the values
  // are told only by the meaning text, as for the pauses of @@shoot.
  return field(name, FieldKind::kNumbers, meaning);
}
constexpr FieldSpec path(const char* name, const char* meaning, const char* const* words = nullptr,
                         const char* pattern = "%s") {
  // The words are what the field may hold instead of a file, such as off in @@comWindow. A path
  // can so carry both a file name and a switch.
  FieldSpec f = field(name, FieldKind::kPath, meaning, words);
  // The default "%s" is the field's text unchanged, for commands whose script writes the whole
  // path. @@cg is given just a picture name, so its row supplies the folder and extension; as
  // pattern is the last parameter, that row has to pass nullptr for words first.
  f.pattern = pattern;
  return f;
}
constexpr FieldSpec label(const char* name, const char* meaning) {
  // Used both for the name @@label defines and for the target @@goto names. The kind alone does
  // not tell a definition from a use; the command does.
  return field(name, FieldKind::kLabel, meaning);
}
constexpr FieldSpec choice(const char* name, const char* meaning) {
  // One field holds two things: in 右へ行く@@right the text shown is 右へ行く and the label to jump to is
  // right.
  return field(name, FieldKind::kChoice, meaning);
}
// The word list comes before the meaning here, while field(), lines() and path() take it after.
// The two types differ, so swapped arguments fail to compile.
constexpr FieldSpec word(const char* name, const char* const* words, const char* meaning) {
  return field(name, FieldKind::kWord, meaning, words);
}
constexpr FieldSpec flag(const char* name, const char* meaning) {
  // For a field whose presence alone counts: any content after @@run stops the speed lines, so
  // there is neither a word list nor a range to give.
  return field(name, FieldKind::kFlag, meaning);
}
constexpr FieldSpec optional(FieldSpec f) {
  // Works on a copy, so it can wrap any helper's result or a shared constant without changing it
  // for other rows. Fields go by position, so one in the middle cannot just be dropped: the
  // @@mescat example writes null for the ruby to reach the sound after it.
  f.need = FieldNeed::kOptional;
  return f;
}
constexpr FieldSpec withPrevious(FieldSpec f) {
  // Ties a field to the one before it. In @@zoomWin y is optional but w and h are marked this way,
  // so the row describes either a alone or the full rectangle a, y, w, h.
  f.need = FieldNeed::kWithPrevious;
  return f;
}

// Fields several commands share.
constexpr FieldSpec kId = number("id", 1, 20, "image id in the registry");
// Has the same range as kId but is a different number: @@chara takes an id and a slot side by
// side. @@changeface is the exception, where newId serves as both.
constexpr FieldSpec kSlot = number("slot", 1, 20, "stage slot (1 is the background)");
// These shared fields carry no position; each row sets the order. @@chara takes x, y, id, slot,
// while @@charaload takes id, slot, x, y.
constexpr FieldSpec kX = number("x", kAny, kAll, "left edge in layout pixels (1920 x 1080)");
constexpr FieldSpec kY = number("y", kAny, kAll, "top edge in layout pixels");

// Words of the fields.
constexpr const char* kMessageModes[] = {"center", "normal", nullptr};
constexpr const char* kBlackWords[] = {"black", nullptr};
constexpr const char* kNullWords[] = {"null", nullptr};
// These words change what the next field is for. With SE or BGM the file follows in the field
// after; anything else in this field is itself the sound effect's file.
constexpr const char* kSoundKinds[] = {"SE", "BGM", nullptr};
constexpr const char* kBstopWords[] = {"bstop", nullptr};
// Spellings are listed one by one: this command takes null in both cases, while kNullWords has
// only the small letters and kMusicOff only the capitals.
constexpr const char* kBackWords[] = {"null", "NULL", "黒", nullptr};
constexpr const char* kBackOptions[] = {"now", "past", "blue", "pout", "bstop", nullptr};
// The same list without pout, because this field follows pout: in
// @@back,./back/street.jpg,pout,blue the first option is pout and the second is blue.
constexpr const char* kBackLastOptions[] = {"now", "past", "blue", "bstop", nullptr};
constexpr const char* kQuakeSizes[] = {"s", "l", nullptr};
constexpr const char* kTrueWords[] = {"true", nullptr};
constexpr const char* kFilters[] = {"past", "blue", "UnBlue", "normal", nullptr};
constexpr const char* kMusicOff[] = {"NULL", nullptr};
constexpr const char* kNoLoop[] = {"noLoop", nullptr};
constexpr const char* kOnOff[] = {"on", "off", nullptr};
constexpr const char* kOffWords[] = {"off", nullptr};
// The @@usaMode example writes these words with the same spelling, so the list and the example
// have to change together.
constexpr const char* kUsaModes[] = {"standBy", "supression", "highFration", nullptr};
constexpr const char* kWaitWords[] = {"wait", nullptr};
// Serves both fields of @@end. In @@end,bst the first field is the route; in
// @@end,./09/Ending_bst.mp4,bst it is the movie and the route comes second.
constexpr const char* kRoutes[] = {"usa", "wav", "maf", "bst", nullptr};

// A row is name, handler, summary, example and fields, with {} for a command without fields. Only
// @@usaMode and @@select add a last pair, for fields that may be given repeatedly. Names include
// the @@ and must be unique, since findCommand stops at the first match.
constexpr CommandRow kCommands[] = {
    // Text
    {"@@message",
     cmdMessage,
     "Shows a message of up to three lines in the window, spoken by the name of the last @@name, "
     "and waits for a click; \"center\" shows it centred on a white page or a given background, "
     "\"normal\" ends that.",
     "@@message,おはよう。$今日はいい天気だね。$emp",
     {lines("lines", kMessageBytes, "the message"),
      optional(word("mode", kMessageModes, "centred text on or off")),
      optional(path("background",
                    "picture for the mode; \"black\" after \"normal\" brings back "
                    "the background shown before \"center\"",
                    kBlackWords))}},
    {"@@name",
     cmdName,
     "Sets the speaker of the following messages; \"mess\" means narration without a name.",
     "@@name,茜",
     {text("name", kNameBytes, "speaker's name, or mess")}},
    {"@@ruby",
     cmdRuby,
     "Sets the reading aids (ruby) shown above the lines of the next message.",
     "@@ruby,とうろう$emp$emp",
     {lines("ruby", kRubyBytes, "ruby of each line")}},
    {"@@mescat",
     cmdMescat,
     "Continues the current message from its last line, optionally with ruby and a sound, and "
     "waits for a click.",
     "@@mescat,音つきの続き。,null,SE,./se/beep.mp3",
     {lines("lines", kMessageBytes, "lines to append"),
      optional(lines("ruby", kMescatRubyBytes, "ruby of the appended lines, or null for none",
                     kNullWords)),
      optional(path("sound", "SE or BGM followed by the file, or a sound effect's file itself",
                    kSoundKinds)),
      optional(path("file", "the sound effect (after SE) or the music (after BGM)"))}},

    // Characters and pictures
    {"@@chara",
     cmdChara,
     "Registers a picture under an image id and fades it in on a slot at x, y.",
     "@@chara,160,80,3,3,./07/akane_normal.png",
     {kX, kY, kId, kSlot, path("file", "the picture; bstop stops the music instead", kBstopWords)}},
    {"@@charaload",
     cmdCharaload,
     "Fades in an image registered before on a slot at x, y.",
     "@@charaload,4,6,1100,80",
     {kId, kSlot, kX, kY}},
    {"@@changeface",
     cmdChangeface,
     "Replaces the picture on a slot with a new face that fades in quickly at the same place, "
     "in the slot numbered by the new id.",
     "@@changeface,3,5,./07/akane_smile.png",
     {kSlot, number("newId", 1, 20, "image id and slot of the new face"),
      path("file", "the new face")}},
    {"@@hide",
     cmdHide,
     "Fades a slot out; its picture stays registered for @@charaload.",
     "@@hide,4",
     {kSlot}},
    {"@@delchara",
     cmdDelchara,
     "Removes a slot's character and releases its picture at once.",
     "@@delchara,6",
     {kSlot}},
    {"@@alldel",
     cmdAlldel,
     "Removes every character from slots 3 to 20 on the next frame; the background stays.",
     "@@alldel",
     {}},
    {"@@move", cmdMove, "Slides a slot's character across the screen.", "@@move,4", {kSlot}},
    {"@@fall",
     cmdFall,
     "Drops a slot's character off the bottom of the screen and waits for a click.",
     "@@fall,7",
     {kSlot}},

    // Background and effects
    {"@@back",
     cmdBack,
     "Changes the background (null, NULL or 黒 for black); without options it also clears the "
     "characters; the last option sets the filter (now, past, blue), pout shows the background "
     "out of focus, bstop stops the music.",
     "@@back,./back/street.jpg,past",
     {optional(path("file", "the background picture", kBackWords)),
      optional(word("option", kBackOptions, "filter, out of focus or music stop")),
      optional(word("option2", kBackLastOptions, "filter or music stop after pout"))}},
    {"@@quake",
     cmdQuake,
     "Shakes the background, small (s) or large (l, or no size).",
     "@@quake,s",
     {optional(word("size", kQuakeSizes, "s small, l large"))}},
    {"@@pintout", cmdPintout, "Blurs the background (out of focus).", "@@pintout", {}},
    {"@@zoom",
     cmdZoom,
     "Kind 11 enlarges the background about its centre by 1 + 2 / z; any other kind shows it at "
     "its own size again.",
     "@@zoom,11,2",
     {number("kind", kAny, kAll, "11 zooms in, anything else zooms out"),
      optional(number("z", 1, kAll, "zoom divisor for kind 11"))}},
    {"@@blink",
     cmdBlink,
     "Eyelids close and open over the background; \"true\" makes the script wait until they "
     "stop.",
     "@@blink,2,60,true",
     {number("count", 0, kAll, "turns of the lids before they stop (a close and an open are two)"),
      number("frames", 1, 540, "how slowly the lids move: the larger, the slower"),
      optional(word("wait", kTrueWords, "true: hold the script until the blinks end"))}},
    {"@@filter",
     cmdFilter,
     "Switches the colour filter: past (sepia), blue, UnBlue (blue off) or normal (past off).",
     "@@filter,past",
     {word("kind", kFilters, "the filter")}},
    {"@@attack",
     cmdAttack,
     "Shows an attack picture over the stage behind a black cover that slides away, with a "
     "sound; without fields it closes the attack picture.",
     "@@attack,./back/attack_slash.jpg,2,10,./se/slash.mp3",
     {optional(path("picture", "the attack picture")),
      withPrevious(number("transition", 1, 5,
                          "2 the cover slides left, 3 right, 4 up, 5 down; 1 shows nothing")),
      withPrevious(number("duration", 1, kAll, "tenths of a second the cover takes")),
      optional(path("se", "sound effect played with it"))}},
    {"@@blood",
     cmdBlood,
     "A red flash and blood drops; the script waits until they fade.",
     "@@blood",
     {}},
    {"@@shoot",
     cmdShoot,
     "Gunfire: white flashes with the pauses between them (milliseconds), and a sound.",
     "@@shoot,3,500$300$200,./se/shot.mp3",
     {number("count", 1, 10, "pauses between the flashes"),
      numbers("times", "the pauses in milliseconds, in the order they run"),
      optional(path("se", "sound of the shots, or null", kNullWords))}},
    {"@@timePassed",
     cmdTimePassed,
     "Time passes: a clock wipe over the screen, optionally to a new background.",
     "@@timePassed,./back/sunset.jpg",
     {optional(path("picture", "the background after the wipe, or null", kNullWords))}},
    {"@@run",
     cmdRun,
     "Speed lines on; with any field they stop.",
     "@@run",
     {optional(flag("stop", "given: the speed lines stop"))}},

    // Sound
    {"@@seload",
     cmdSeload,
     "Loads a sound effect into the next of the ten ring positions and plays it.",
     "@@seload,./se/door.mp3",
     {path("file", "the sound effect")}},
    {"@@seplay",
     cmdSeplay,
     "Plays the sound effect in a ring position again.",
     "@@seplay,0",
     {number("n", 0, 9, "ring position")}},
    {"@@sestop", cmdSestop, "Stops and releases every sound effect.", "@@sestop", {}},
    {"@@bgm",
     cmdBgm,
     "Plays a music track in a loop (once with noLoop); NULL fades the music out.",
     "@@bgm,./bgm/Daily.mp3",
     {path("file", "the track, or NULL to fade out", kMusicOff),
      optional(word("loop", kNoLoop, "noLoop plays the track once"))}},

    // Message window and armoured-suit overlay
    {"@@chView",
     cmdChView,
     "Switches the message window to variant n (1 to 4); without n it alternates between 1 and "
     "2.",
     "@@chView,2",
     {optional(number("n", 1, 4, "window variant"))}},
    {"@@armerOn",
     cmdArmerOn,
     "Boots the armoured suit's overlay over the stage (load graph, cut-in, monitor panels); the "
     "script waits until it has booted.",
     "@@armerOn",
     {}},
    {"@@armerOff",
     cmdArmerOff,
     "Hides the overlay and brings the normal window back; its lamps and windows stay, so the "
     "next @@armerOn shows it booted at once.",
     "@@armerOff",
     {}},
    {"@@ecm",
     cmdEcm,
     "Switches the overlay's ECM and radar lamps on or off.",
     "@@ecm,on",
     {optional(word("state", kOnOff, "on or off (off when left out)"))}},
    {"@@usaMode",
     cmdUsaMode,
     "Sets the overlay's mode lamps, as pairs of a mode and on or off.",
     "@@usaMode,supression,on,highFration,off",
     {word("mode", kUsaModes, "the mode lamp"), word("value", kOnOff, "on or off")},
     {1, 2}},
    {"@@comWindow",
     cmdComWindow,
     "Opens the overlay's communication window with a face picture (NO DATA when it cannot be "
     "loaded); off closes it.",
     "@@comWindow,./07/face_akane.png",
     {path("face", "the face picture, or off", kOffWords)}},
    {"@@zoomWin",
     cmdZoomWin,
     "Opens the overlay's zoom window on a picture, or on the stage rectangle x, y, w, h (the "
     "script waits until it has opened; with the overlay not shown the rectangle is ignored); "
     "off closes it.",
     "@@zoomWin,./06/zoom_target.png",
     {path("a", "a picture, off, or the x of a stage rectangle", kOffWords),
      optional(number("y", kAny, kAll, "top of the rectangle")),
      withPrevious(number("w", kAny, kAll, "width of the rectangle")),
      withPrevious(number("h", kAny, kAll, "height of the rectangle"))}},
    {"@@usaAlart",
     cmdUsaAlart,
     "Switches the overlay's pulsing damage alert on or off.",
     "@@usaAlart,on",
     {word("state", kOnOff, "on or off")}},

    // CG
    {"@@cg",
     cmdCg,
     "Fades in an event picture over the stage and unlocks it in the gallery.",
     "@@cg,com_a,1",
     {path("name", "the picture's name in the gallery", nullptr, "./08/%s{2}.png"),
      number("variant", 1, 20, "which of its pictures")}},

    // Flow
    {"@@label",
     cmdLabel,
     "Marks a jump target; written with a space, not a comma: @@label NAME.",
     "@@label morning",
     {label("name", "the label's name")}},
    {"@@goto",
     cmdGoto,
     "Jumps to the line after a label.",
     "@@goto,morning",
     {label("label", "where to go on")}},
    {"@@select",
     cmdSelect,
     "Shows up to three choices and jumps to the label of the one clicked.",
     "@@select,右へ行く@@right,左へ行く@@left",
     {choice("choice", "the choice's text, @@ and its label")},
     {1, 1}},
    {"@@nescript",
     cmdNescript,
     "Goes on at the first line of another script; the stage and the music stay.",
     "@@nescript,./script/usa2.rvk5",
     {path("script", "the script file")}},
    {"@@chaim",
     cmdChaim,
     "A pause until the next click; wait also holds the script until that click.",
     "@@chaim,wait",
     {optional(word("wait", kWaitWords, "wait: hold until the next click"))}},
    {"@@op",
     cmdOp,
     "Plays the opening movie ./09/Opening.mp4; a click ends it after 5 seconds.",
     "@@op",
     {}},
    {"@@ending",
     cmdEnding,
     "Plays a movie that cannot be skipped, then goes on.",
     "@@ending,./09/GrandPV.mp4",
     {path("file", "the movie")}},
    {"@@end",
     cmdEnd,
     "Ends the route and goes back to the title; with a route name it unlocks the route's "
     "pictures and every track, with a movie first it plays the movie before the title.",
     "@@end,./09/Ending_bst.mp4,bst",
     {optional(path("movie", "the ending movie, or the route name when it stands alone", kRoutes)),
      optional(word("route", kRoutes, "the route whose pictures unlock"))}},
};

// Worked out from the array, so adding or removing a row needs no second edit. The cast gives
// callers an int to loop with, as sizeof yields an unsigned type.
constexpr int kCommandCount = static_cast<int>(sizeof kCommands / sizeof kCommands[0]);

}  // namespace

// Points at the first row. The table has no closing empty row, so a walk over it must stop at
// commandCount(). The rows are constant and last for the whole run; nobody frees them.
const CommandRow* commandTable() { return kCommands; }

int commandCount() { return kCommandCount; }

// Looks the name up row by row and returns the table's own row, or null when there is none. The
// caller must pass the bare command name with its @@: for the line "@@label morning" that is
// "@@label", cut at the space, as the whole line would match nothing.
const CommandRow* findCommand(const char* name) {
  // strcmp must not be given a null pointer, so a missing name is answered here like an unknown
  // one.
  if (name == nullptr) return nullptr;
  // Has to be a reference: with a copy, the address returned below would be that of a loop
  // variable that is gone after the return.
  for (const CommandRow& row : kCommands) {
    // Compares the whole name, with case. A test of the beginning only would go wrong: @@chara
    // stands before @@charaload, and @@zoom before @@zoomWin, so the shorter name would be found
    // for the longer one.
    if (std::strcmp(row.name, name) == 0) return &row;
  }
  // An empty name ends up here too, since no row has one. Callers must check for null before using
  // the row's handler.
  return nullptr;
}
