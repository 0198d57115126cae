// The browser host's calls into the page (linked with --js-library; the C++
// side is platform/window/web_host.cpp). pre.js sets up what they call.
mergeInto(LibraryManager.library, {
  // SDL's Web Audio back end calls these two runtime helpers but does not
  // ask for them (Emscripten's own SDL port would): they come along here.
  gloopa_sync_saves__deps: ['$autoResumeAudioContext', '$dynCall'],
  // Writes the data folder back to IndexedDB (after each store commit).
  gloopa_sync_saves: function () {
    if (Module['gloopaSyncSaves']) Module['gloopaSyncSaves']();
  },
  // Frame figures for the page and its tests: CPU milliseconds of each frame
  // (performance.now() around it) and the time of the first frame.
  gloopa_frame_done: function (ms, first) {
    var s = Module['gloopaStats'];
    if (first) s.firstFrameMs = performance.now();
    s.frames++;
    if (s.frameMs.length < 100000) s.frameMs.push(ms);
    var bytes = HEAP8.length;
    if (bytes > s.peakMemoryBytes) s.peakMemoryBytes = bytes;
  },
  // The window (its WebGL 2 context) could not be opened; the log says why.
  gloopa_window_failed: function () {
    if (Module['gloopaWindowFailed']) Module['gloopaWindowFailed']();
  },
  // The run is over (its closing line is in the console); the page keeps the last frame.
  gloopa_run_stopped: function () {
    Module['gloopaStats'].stopped = true;
    if (Module['gloopaRunStopped']) Module['gloopaRunStopped']();
  },
});
