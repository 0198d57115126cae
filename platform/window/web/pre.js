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
  var warned = false, loaded = false;

  function refuse(why) {
    if (stats.storeRefused) return;
    stats.storeRefused = true;
    var text = 'This browser keeps no saves for Gloopa (' + why + '); the game plays from memory.';
    console.warn('Gloopa: ' + text);
    if (Module['gloopaNotice']) Module['gloopaNotice'](text);
  }

  // A write-back asks IndexedDB for every change in the task of the commit
  // itself: one transaction, no read of what IndexedDB holds first (the page
  // keeps that itself, in `known`). The browser finishes the transactions a
  // page has asked for even when the tab closes right after, so a tab closed
  // the moment a win is saved keeps it. (FS.syncfs would first read
  // IndexedDB's list of files, and a tab closed meanwhile loses the write.)
  // Transactions on one store run in the order they were made.
  var known = null;  // IDBFS's entries as IndexedDB holds them, once loaded
  var pending = 0;

  function writeFailed(err) {
    if (!warned) console.warn('Gloopa: cannot write the saves to IndexedDB: ' + err);
    warned = true;
    known = null;  // the next write-back compares with IndexedDB itself
  }

  // IDBFS.reconcile asks for the puts at once, but leaves the transaction to
  // commit by itself once the page's task has ended and every put has come
  // back to the page: a tab closed meanwhile (a slow phone, a busy machine)
  // aborts it and the win is lost. So the transaction it opens is caught and
  // told to commit as soon as the puts are in.
  function writeBack(local, db, callback) {
    var opened = null;
    var open = db.transaction;
    db.transaction = function () { return (opened = open.apply(db, arguments)); };
    try {
      IDBFS.reconcile(local, {type: 'remote', db: db, entries: known}, callback);
    } finally {
      delete db.transaction;  // back to IDBDatabase's own
    }
    if (opened && typeof opened.commit === 'function') {
      try { opened.commit(); } catch (e) { /* already committing: nothing to ask */ }
    }
  }

  // IDBFS tells a changed file by its time of change, to the millisecond: a
  // file written again within the millisecond of a write-back would look
  // unchanged to the next one. Such entries are kept as not yet written.
  function settled(entries) {
    var now = Date.now(), out = {};
    Object.keys(entries).forEach(function (path) {
      var e = entries[path];
      out[path] = now - e['timestamp'].getTime() > 1 ? e : {'timestamp': new Date(-1)};
    });
    return out;
  }

  Module['gloopaSyncSaves'] = function () {
    if (stats.storeRefused || typeof FS === 'undefined' || !loaded) return;
    if (!known) {
      // After a failed write: a full comparison, which reads IndexedDB first.
      pending++;
      FS.syncfs(false, function (err) {
        pending--;
        if (err) return writeFailed(err);
        stats.savesWritten++;
        var mount = FS.lookupPath(DATA).node.mount;
        IDBFS.getLocalSet(mount, function (e, local) { if (!e && !known) known = settled(local.entries); });
      });
      return;
    }
    var mount = FS.lookupPath(DATA).node.mount;
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return writeFailed(err);
      IDBFS.getDB(mount.mountpoint, function (err, db) {  // open since the load: answers at once
        if (err) return writeFailed(err);
        pending++;
        writeBack(local, db, function (err) {
          pending--;
          if (err) writeFailed(err);
          else stats.savesWritten++;
        });
        known = settled(local.entries);
      });
    });
  };
  // True while a write-back is still running.
  Module['gloopaSavesPending'] = function () { return pending > 0; };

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
        if (!err && !done) {
          // The folder now holds what IndexedDB holds.
          loaded = true;
          IDBFS.getLocalSet(FS.lookupPath(DATA).node.mount, function (e, local) { if (!e) known = local.entries; });
        }
        finish(err);
      });
    } catch (e) {
      clearTimeout(timer);
      finish(e);
    }
  });
})();
