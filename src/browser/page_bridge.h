#pragma once
// What the browser build asks of the page around it (page_bridge.js): the
// terminal's output and input, the waits that give the browser its turn, and
// the working directory, a copy of the save set kept in the browser's
// storage. The calls marked "waits" give the browser its turn until the page
// is done.
#include <cstddef>
#include <cstdint>

#include "sim/world.h"

extern "C" {

// Writes UTF-8 terminal bytes to the page's terminal.
void zentilo_page_write(const std::uint8_t* bytes, std::size_t count);
// Moves the oldest piece of input the terminal sent (what one keypress or
// paste gave) into the buffer; returns its length, or -1 when there is none.
// A piece longer than the buffer is handed over in parts; *pieceEnded says
// whether this part ends it.
int zentilo_page_take_input(std::uint8_t* buffer, int capacity, int* pieceEnded);
// Waits: gives the browser its turn and comes back when input arrives or the
// milliseconds have passed (-1: only on input); at once when input is
// already waiting, except that 0 always lets the page run once.
void zentilo_page_wait(int milliseconds);
// Makes the (empty) working directory.
void zentilo_page_make_directory(const char* directory);
// Waits until this tab may play (one tab at a time plays, the others wait
// for it) and the working directory holds the stored save set. Until the
// run ends the page watches the game through the calls of game_in_play.h,
// the game its handle.
void zentilo_page_begin_run(const zentilo::Game* game);
// Waits until the working directory holds the stored save set as it is
// now; returns at once when the copy was brought up to date since the
// browser last had its turn.
void zentilo_page_before_read();
// Waits until the save set is kept in the browser's storage, when the run
// replaced it (saved), and the game in play with it when keepGame is set (a
// run that ended other than by the confirmed quit, in a modified game), then
// lets another tab play and says the run has ended with the status.
void zentilo_page_end_run(int status, int saved, int keepGame);

}
