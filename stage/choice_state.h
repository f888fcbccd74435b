// Choice-button images and the choice panel of the script scene. Reset: choiceInit.
#pragma once

#include <cstdint>

#include "core/widgets.h"
#include "platform/platform.h"

constexpr int kChoiceRows = 3;        // rows of the choice panel
constexpr int kChoicePanelTexts = 4;  // text buffers beside the rows
constexpr int kChoicePanelTextBytes = 100;

struct ChoiceState {
  ButtonImages ChoiceImages[2];   // variant 0 (views 0, 2, 3), variant 1 (view 1)
  uint32_t ChoiceTextColour = 0;  // row text colour, white
  char ChoiceTexts[kChoicePanelTexts][kChoicePanelTextBytes] = {};  // row texts, Shift-JIS
  ImageHandle ChoiceRowImages[kChoiceRows] = {-1, -1, -1};  // image drawn for each panel row
  int32_t ChoiceRowCount = 0;                               // rows raised with a text, 0..3
  bool ChoicePanelActive = false;                           // the panel is shown and clickable
};

// The choice panel's record (stage/choice.cpp), read-only, and its reset (a new game).
const ChoiceState& choiceView();
void choiceStateReset();
