// The voice for the text: while the voice setting is on, the script scene's message is read aloud
// as it appears (the speaker's name first) and the answers of a choice when they show, at the
// volume of the sound effects under the main level (so their mute silences it too). The key V
// and the configuration's row are the one switch.
#pragma once

// One frame of the script scene: says what newly shows. A new message replaces what is being
// said; the lines a message gains (@@mescat) and the answers of a choice follow it. Nothing is
// said while skipping: the message the skip stops at is said then.
void voiceStep();
// Turns the voice on or off for the run: off stops what is being said at once; on says the
// message shown (and a choice's answers) at the next voiceStep.
void voiceSetOn(bool on);
// The key V: the voice turned the other way, stored at once, and a notice saying which. Returns
// the setting now.
bool voiceToggle();
// Nothing said yet (a new game).
void voiceReset();
