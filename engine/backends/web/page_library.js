// The browser side of the web backend (linked with --js-library): the storage of the saved
// game in the browser's IndexedDB, and the calls into the page (site/page.js), which draws the
// dialogs and the progress bar, opens links and fetches the pictures. A page without those
// parts still runs the game: each call then does the plain thing.

mergeInto(LibraryManager.library, {
  $webStorage: {
    folder: null,
    mounted: false,
    ready: false,
    failed: false,
    busy: false,
    again: false,
    // Said once on the console; the game plays on with what it has in memory.
    fail: function (what, error) {
      if (!webStorage.failed) {
        err('roomescape: the browser refused its storage (' + what + ': ' + error +
            '); this visit plays on, but its progress will not be kept');
      }
      webStorage.failed = true;
    },
  },

  // (SDL's web audio calls autoResumeAudioContext and dynCall from its inline JavaScript; this
  // library, always linked, brings them in.)
  web_mount_storage__deps: ['$webStorage', '$autoResumeAudioContext', '$dynCall'],
  web_mount_storage: function (folderPtr) {
    var s = webStorage;
    Module['storage'] = s;
    s.folder = UTF8ToString(folderPtr).replace(/\/+$/, '') || '/';
    // Without IndexedDB at all (some private windows) the file system would stop the game.
    var database = typeof indexedDB !== 'undefined' ? indexedDB :
      typeof window === 'object' ? window.indexedDB || window.webkitIndexedDB : null;
    if (!database) {
      s.fail('no IndexedDB', 'this browser window has none');
      s.ready = true;
      return;
    }
    try {
      FS.mkdirTree(s.folder);
      FS.mount(IDBFS, {}, s.folder);
      s.mounted = true;
    } catch (e) {
      s.fail('cannot mount ' + s.folder, e);
      s.ready = true;
      return;
    }
    // The saved files come in from the browser's storage before the game reads them.
    FS.syncfs(true, function (error) {
      if (error) s.fail('cannot read the saved game', error);
      s.ready = true;
    });
  },

  web_storage_ready__deps: ['$webStorage'],
  web_storage_ready: function () {
    return webStorage.ready ? 1 : 0;
  },

  // Every file of the folder goes to the browser's storage in one transaction, so a page closed
  // in the middle keeps either the old files or the new ones. One flush at a time; a save that
  // comes during one is flushed right after it.
  web_flush_storage__deps: ['$webStorage'],
  web_flush_storage: function () {
    var s = webStorage;
    if (!s.mounted || !s.ready || s.failed) return;
    if (s.busy) {
      s.again = true;
      return;
    }
    s.busy = true;
    FS.syncfs(false, function (error) {
      s.busy = false;
      if (error) s.fail('cannot keep the saved game', error);
      if (s.again) {
        s.again = false;
        _web_flush_storage();
      }
    });
  },

  web_show_alert: function (id, title, message, buttons) {
    var page = Module['page'];
    var answer = function (button) { Module['_web_alert_answered'](id, button | 0); };
    var list = JSON.parse(UTF8ToString(buttons));
    if (page && page.showAlert) {
      page.showAlert(id, UTF8ToString(title), UTF8ToString(message), list, answer);
    } else {
      answer(window.confirm(UTF8ToString(title) + '\n\n' + UTF8ToString(message)) ? 1 : 0);
    }
  },

  web_close_alert: function (id) {
    var page = Module['page'];
    if (page && page.closeAlert) page.closeAlert(id);
  },

  web_open_link: function (address) {
    var page = Module['page'];
    if (page && page.openLink) return page.openLink(UTF8ToString(address)) ? 1 : 0;
    return window.open(UTF8ToString(address), '_blank', 'noopener') ? 1 : 0;
  },

  web_show_frame: function (address, x, y, w, h) {
    var page = Module['page'];
    if (page && page.showFrame) page.showFrame(UTF8ToString(address), x, y, w, h);
  },

  web_close_frame: function () {
    var page = Module['page'];
    if (page && page.closeFrame) page.closeFrame();
  },

  web_take_history_backs: function () {
    var page = Module['page'];
    return page && page.takeHistoryBacks ? page.takeHistoryBacks() : 0;
  },

  web_rearm_history: function () {
    var page = Module['page'];
    if (page && page.rearmHistory) page.rearmHistory();
  },

  web_leave_history: function () {
    var page = Module['page'];
    if (page && page.leaveHistory) page.leaveHistory();
  },

  web_begin_assets: function (suffix, platform) {
    var page = Module['page'];
    if (page && page.beginAssets) page.beginAssets(UTF8ToString(suffix), UTF8ToString(platform));
  },

  web_scene_ready: function (scene) {
    var page = Module['page'];
    return !page || !page.sceneReady || page.sceneReady(UTF8ToString(scene)) ? 1 : 0;
  },

  web_scene_shown: function (scene) {
    var page = Module['page'];
    if (page && page.sceneShown) page.sceneShown(UTF8ToString(scene));
  },

  web_take_late_files: function () {
    var page = Module['page'];
    return page && page.takeLateFiles && page.takeLateFiles() ? 1 : 0;
  },

  web_log_wanted: function () {
    var page = Module['page'];
    return page && page.logEvents ? 1 : 0;
  },

  web_first_frame: function () {
    var page = Module['page'];
    if (page && page.firstFrame) page.firstFrame();
  },

  web_user_agent__deps: ['malloc'],
  web_user_agent: function () {
    var agent = navigator.userAgent || '';
    var size = lengthBytesUTF8(agent) + 1;
    var p = _malloc(size);
    stringToUTF8(agent, p, size);
    return p;
  },

  web_max_touch_points: function () {
    return navigator.maxTouchPoints | 0;
  },
});
