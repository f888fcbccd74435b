// The backlog: a ring of the last twenty messages, its view, wheel and slider.
#pragma once

// Stores a message as the newest entry.
void backlogAdd(const char* name, const char* line1, const char* line2, const char* line3,
                int lastLineLen, int lineCount);
// Empties the ring.
void backlogClear();
// Fills the view scrolled back by scroll lines; returns true when the oldest entry is shown.
bool backlogFillView(int scroll);
// The slider drag of the backlog scene (scene 2), before backlogInput.
void backlogSliderInput();
