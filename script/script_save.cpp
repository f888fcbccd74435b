// The script's columns of a save.
#include "script/script_save.h"

#include "core/run_flags.h"
#include "db/database.h"
#include "script/script_state.h"

// Fills the slot row from the cursor, whose index is one past the line that ran: 6 saves 5, or 4
// while a choice is pending.
int scriptSavedLine() {
  const int ran = scriptView().cursor.lineIndex - 1;
  if (runFlags().ChoicePending && ran >= 2) return ran - 1;
  return ran;
}

void scriptToSave(DbSlotRow& slot) {
  slot.line = scriptSavedLine();
  slot.scriptName = scriptView().cursor.path;
}
