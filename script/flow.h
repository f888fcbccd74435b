// Flow of a script: the label search, the choice table with its panel and resolution, and the
// chime hold. The command handlers that use them are in flow_commands.h.
#pragma once

#include <string>

struct ScriptCursor;

// Line index of the line "@@label name" (space-separated fields, runs of spaces as one) among
// the cursor's lineCount lines; -1 when no line matches or the search meets a line whose first
// space field is empty (a line of spaces only) before the label, where it stops.
int findLabel(const char* name, const ScriptCursor& cursor);

// Splits a choice written text@@label into its text and label (the ChoiceParts buffers). The
// separator is the byte "@" outside double-byte characters, so "ァ" (83 40) or the full-width
// space (81 40) stay whole; runs of separators count as one, separators at the ends are ignored.
// Returns the number of parts written (at most 100).
int splitChoice(const char* field);
// The text and the label of a choice field split as splitChoice splits it (its first two parts,
// "" when missing), without the game's buffers. Returns the number of parts.
int choiceTextAndLabel(const char* field, std::string& text, std::string& label);

// Each frame of the script scene while a choice is pending: a clicked row jumps to the label of
// its entry and clears ChoicePending. A label that cannot be found prints its line naming it; the
// choice is over and the script goes on with the line after the choice.
void resolveChoice();

// Raises the choice panel with the texts of the filled ChoiceTable entries (at most three), in
// the choice-button variant of the message window's view.
void showChoicePanel();

// Nothing pending any more: ChoicePending cleared, the table emptied, the panel lowered.
// Called on the way to the title, on a load and on a new game.
void clearPendingChoice();

// Releases the movie of the movie scenes (CurrentMovie, opened by @@op, @@ending and @@end) when
// one is held; CurrentMovie is -1 afterwards.
void movieRelease();

// Each frame of the script scene, before the hold check: a chime hold ("@@chaim,wait") ends with
// the next advance (a click, Enter, the wheel or auto-advance finishing the shown message), which
// also ends the click wait.
void chimeHoldFrame();
