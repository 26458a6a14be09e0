#pragma once
// What the browser build asks of the page around it (page_bridge.js): the
// terminal's output and input, the waits that give the browser its turn, and
// the working directory kept in the browser's storage.
#include <cstddef>
#include <cstdint>

extern "C" {

// Writes UTF-8 terminal bytes to the page's terminal.
void zentilo_page_write(const std::uint8_t* bytes, std::size_t count);
// Moves the oldest piece of input the terminal sent (what one keypress or
// paste gave) into the buffer; returns its length, or -1 when there is none.
// A piece longer than the buffer is handed over in parts; *pieceEnded says
// whether this part ends it.
int zentilo_page_take_input(std::uint8_t* buffer, int capacity, int* pieceEnded);
// Gives the browser its turn and comes back when input arrives or the
// milliseconds have passed (-1: only on input); at once when input is
// already waiting, except that 0 always lets the page run once.
void zentilo_page_wait(int milliseconds);
// Mounts the browser's storage at the directory and loads what it holds.
void zentilo_page_mount_storage(const char* directory);
// Writes the directory back to the browser's storage.
void zentilo_page_flush_storage();
// A run of the program has ended with the status; the page says so.
void zentilo_page_run_ended(int status);
// A fresh run starts.
void zentilo_page_run_started();

}
