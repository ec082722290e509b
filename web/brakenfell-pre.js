// Runs inside the game's module before main: keeps the data folder in the browser's IndexedDB, and
// makes sure that only one tab saves progress.
(function () {
  'use strict';
  var DATA_HOME = '/userdata';
  var FOLDER = DATA_HOME + '/brakenfell';  // the desktop's rule: $XDG_DATA_HOME/brakenfell
  var LOCK = 'brakenfell-progress';

  var saving = false;       // this tab owns the stored progress
  var syncing = false, again = false, timer = 0;
  Module.bfSyncs = 0;       // copies finished, for the page's tests
  Module.bfSyncErrors = 0;

  function copyOut() {
    timer = 0;
    if (!saving) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) { Module.bfSyncErrors++; err && console.warn('brakenfell: cannot save to the browser storage: ' + err); }
      else Module.bfSyncs++;
      if (again) { again = false; copyOut(); }
    });
  }
  // Called by the store's file layer on each change: the copy follows within a fraction of a second
  // (a burst of writes of one action makes one copy).
  Module.bfFilesChanged = function () {
    if (saving && !timer) timer = setTimeout(copyOut, 150);
  };
  // True once every change so far is in IndexedDB.
  Module.bfSaved = function () { return !timer && !syncing; };
  Module.bfSaving = function () { return saving; };
  function flushNow() { if (timer) { clearTimeout(timer); timer = 0; } copyOut(); }
  addEventListener('pagehide', flushNow);
  document.addEventListener('visibilitychange', function () { if (document.hidden) flushNow(); });

  // The first tab takes a lock that it holds while it lives; another tab finds it taken.
  function claim(done) {
    if (navigator.locks && navigator.locks.request) {
      navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
        done(!!lock);
        return lock ? new Promise(function () {}) : undefined;  // held until the tab goes
      }).catch(function () { done(true); });
      return;
    }
    if (typeof BroadcastChannel === 'function') {
      var channel = new BroadcastChannel(LOCK), taken = false, mine = false;
      channel.onmessage = function (e) {
        if (e.data === 'who' && mine) channel.postMessage('mine');
        else if (e.data === 'mine') taken = true;
      };
      channel.postMessage('who');
      setTimeout(function () { mine = !taken; done(mine); }, 300);
      return;
    }
    done(true);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.XDG_DATA_HOME = DATA_HOME;
    FS.mkdirTree(FOLDER);
    FS.mount(IDBFS, {}, FOLDER);
    addRunDependency('brakenfell-saves');
    claim(function (owner) {
      saving = owner;
      FS.syncfs(true, function (err) {
        if (err) {
          // No storage (a private window of some browsers, storage switched off): play without saving.
          console.warn('brakenfell: cannot read the browser storage, progress will not be saved: ' + err);
          saving = false;
          if (owner && Module.bfNoStorage) Module.bfNoStorage();
        }
        if (!owner && Module.bfOtherTab) Module.bfOtherTab();
        removeRunDependency('brakenfell-saves');
      });
    });
  });
})();
