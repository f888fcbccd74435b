// The stage folder's part of a save: what the message window, the stage (registry, slots, effects,
// attack picture, CG layer) and the music store in a save's rows, and how each comes back from
// them. saves/ keeps the order of every owner's part and the one transaction.
#pragma once

struct DbSave;
struct DbSlotDetail;

// The message window's columns: the slot's speaker and first line, the three lines with their
// ruby, the centred-text modes and the window's view.
void messageToSave(DbSave& save);
// The stage's columns: the attack picture and its transition, the effect mode, the background's
// zoom, the CG layer's picture ("null" for none), the registry (t_gnode), the slots (t_gvnode)
// and the standing effects (t_effect).
void stageToSave(DbSave& save);
// The music's column: the track's file name.
void bgmToSave(DbSlotDetail& detail);

// The CG layer of a restored save: its picture cross-fades in, or the layer is off ("null").
void cgFromSave(const DbSlotDetail& detail);
// The registry and the stage slots of slot id from their rows, after the stage was emptied; the
// characters placed (slots other than the background) become StageCharaCount.
void stageSlotsFromSave(int id, const DbSave& save);
// The saved message shown whole with its speaker, ruby and centred-text modes, and the newest
// backlog entry.
void messageFromSave(const DbSave& save);
// The saved track plays again (looping), or the music is released when the save has none.
void bgmFromSave(const DbSlotDetail& detail);
