// Runs inside the game's module before main (linked with --pre-js).
// The data folder (/data: prefs.db, analytics.db) lives in IndexedDB through
// Emscripten's IDBFS. It is read before main starts and written back after
// every store commit, and when the page is hidden or left.
Module['gloopaStats'] = Module['gloopaStats'] || {
  frames: 0, frameMs: [], firstFrameMs: -1, peakMemoryBytes: 0, stopped: false, savesWritten: 0,
  storeRefused: false,
};

(function () {
  var DATA = '/data';
  // Some browsers never answer an IndexedDB open in private mode: after this
  // long the game starts anyway, from memory.
  var OPEN_TIMEOUT_MS = 4000;
  var stats = Module['gloopaStats'];
  var syncing = false, again = false, warned = false;

  function refuse(why) {
    if (stats.storeRefused) return;
    stats.storeRefused = true;
    var text = 'This browser keeps no saves for Gloopa (' + why + '); the game plays from memory.';
    console.warn('Gloopa: ' + text);
    if (Module['gloopaNotice']) Module['gloopaNotice'](text);
  }

  // One write-back in flight at a time; a commit during it queues one more.
  Module['gloopaSyncSaves'] = function () {
    if (stats.storeRefused || typeof FS === 'undefined') return;
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) {
        if (!warned) console.warn('Gloopa: cannot write the saves to IndexedDB: ' + err);
        warned = true;
      } else {
        stats.savesWritten++;
      }
      if (again) {
        again = false;
        Module['gloopaSyncSaves']();
      }
    });
  };
  // True while a write-back is running or queued (a test waits for false).
  Module['gloopaSavesPending'] = function () { return syncing || again; };

  addEventListener('pagehide', function () { Module['gloopaSyncSaves'](); });
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['gloopaSyncSaves']();
  });

  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(DATA);
    // Without IndexedDB (or where touching it throws, as sandboxed pages do)
    // the folder stays in memory: Emscripten's IDBFS would abort the page.
    var idb = null;
    try {
      idb = typeof indexedDB !== 'undefined' ? indexedDB : null;
    } catch (e) {
      idb = null;
    }
    if (!idb) {
      refuse('no IndexedDB');
      return;
    }
    var mounted = true;
    try {
      FS.mount(IDBFS, {}, DATA);
    } catch (e) {
      mounted = false;
      refuse(String(e));
    }
    if (!mounted) return;
    addRunDependency('gloopa-saves');
    var done = false;
    function finish(err) {
      if (done) return;
      done = true;
      if (err) refuse(String(err && err.message || err));
      removeRunDependency('gloopa-saves');
    }
    var timer = setTimeout(function () { finish('IndexedDB did not answer'); }, OPEN_TIMEOUT_MS);
    try {
      FS.syncfs(true, function (err) {
        clearTimeout(timer);
        finish(err);
      });
    } catch (e) {
      clearTimeout(timer);
      finish(e);
    }
  });
})();
