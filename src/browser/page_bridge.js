// The browser build's side of page_bridge.h. The page (web/zentilo_page.js)
// sets Module.zentiloPage before this code runs: the terminal to write to, the
// queue its input arrives in, the storage of the save set and what to tell
// the user when a run starts and ends.
mergeInto(LibraryManager.library, {
  $zentiloTurn__deps: ['$Asyncify'],
  // Hands the browser its turn and resumes the program when input arrives or
  // the time is up (-1: only on input). A zero wait runs as a message, not a
  // timer, so a busy loop is not held up by the timers' minimum delay.
  $zentiloTurn: function(milliseconds) {
    return Asyncify.handleSleep(function(wakeUp) {
      var page = Module['zentiloPage'];
      page.turnTaken();
      var done = false;
      var timer = null;
      function resume() {
        if (done) return;
        done = true;
        if (page.wake === resume) page.wake = null;
        if (timer !== null) clearTimeout(timer);
        wakeUp();
      }
      if (milliseconds === 0 || page.input.length > 0) {
        page.yieldNow(resume);
        return;
      }
      page.wake = resume;
      if (milliseconds > 0) timer = setTimeout(resume, milliseconds);
    });
  },

  zentilo_page_write: function(bytes, count) {
    // A copy: the terminal parses it later, when the heap may hold other things.
    Module['zentiloPage'].write(HEAPU8.slice(bytes, bytes + count));
  },

  zentilo_page_take_input: function(buffer, capacity, pieceEnded) {
    var input = Module['zentiloPage'].input;
    if (input.length === 0) return -1;
    var piece = input[0];
    var count = Math.min(piece.length, capacity);
    HEAPU8.set(piece.subarray(0, count), buffer);
    if (count < piece.length) {
      input[0] = piece.subarray(count);
      HEAP32[pieceEnded >> 2] = 0;
    } else {
      input.shift();
      HEAP32[pieceEnded >> 2] = 1;
    }
    return count;
  },

  zentilo_page_wait__deps: ['$zentiloTurn'],
  zentilo_page_wait: function(milliseconds) {
    return zentiloTurn(milliseconds);
  },

  zentilo_page_make_directory__deps: ['$FS'],
  zentilo_page_make_directory: function(directory) {
    var path = UTF8ToString(directory);
    FS.mkdir(path);
    Module['zentiloPage'].workingDirectory = path;
  },

  zentilo_page_begin_run__deps: ['$Asyncify', 'malloc', 'free'],
  zentilo_page_begin_run: function(game) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['zentiloPage'].beginRun({
        generation: function() { return _zentilo_game_generation(game); },
        modified: function() { return _zentilo_game_modified(game) !== 0; },
        // The save files as a confirmed quit would write them, { name: bytes },
        // each by its number in the page's names.
        saveFiles: function() {
          var files = {};
          Module['zentiloPage'].saveNames.forEach(function(name, number) {
            var size = _zentilo_game_save_file(game, number, 0);
            var buffer = _malloc(size);
            _zentilo_game_save_file(game, number, buffer);
            files[name] = HEAPU8.slice(buffer, buffer + size);
            _free(buffer);
          });
          return files;
        },
      }, function() { wakeUp(); });
    });
  },

  zentilo_page_before_read__deps: ['$Asyncify'],
  zentilo_page_before_read: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      // Called back at once when nothing is to be read.
      Module['zentiloPage'].beforeRead(function() { wakeUp(); });
    });
  },

  zentilo_page_end_run__deps: ['$Asyncify'],
  zentilo_page_end_run: function(status, saved, keepGame) {
    return Asyncify.handleSleep(function(wakeUp) {
      Module['zentiloPage'].endRun(status, saved !== 0, keepGame !== 0, function() { wakeUp(); });
    });
  },
});
