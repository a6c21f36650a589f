// The page around the game: loads the code with a progress bar, fetches the pictures of the
// screen's scale scene by scene (the next room's while the current one is played), draws the
// game's alerts as a dialog over it, opens its links, and turns the browser's Back into the
// phone's. The game itself is game.js and game.wasm; it calls in here through Module.page.
(function () {
  'use strict';

  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var progress = document.getElementById('progress');
  var dialogs = document.getElementById('dialogs');

  // How many files are fetched at once.
  var FETCHES_AT_ONCE = 6;

  // The service worker comes once the game is on screen: its first store of the page's files
  // then comes from the browser's cache instead of a second download beside the first.
  function keepOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('roomescape: no offline play on this browser: ' + e);
    });
  }

  // What the page fetched goes into the service worker's store too, so files fetched before the
  // worker ran are kept as well.
  var kept = {};
  function keep(url, response) {
    if (!window.caches || !site || !site.version) return;
    caches.open('roomescape-' + site.version).then(function (store) {
      return store.put(url, response);
    }).then(function () {
      kept[url] = true;
    }, function () {
      // No room to keep it: it is fetched again next time.
    });
  }

  // ---- progress: the code and the menu's pictures ----

  var expected = 0;
  var received = 0;
  function showProgress() {
    var share = expected > 0 ? Math.min(1, received / expected) : 0;
    progress.style.width = Math.round(share * 100) + '%';
    loading.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }

  // Counts the bytes of a response into the progress bar as they come, while `counted` is true.
  function countBytes(response, counted) {
    if (!response.body || !response.body.getReader) return;
    var reader = response.body.getReader();
    (function next() {
      reader.read().then(function (step) {
        if (step.done) return;
        if (counted()) {
          received += step.value.length;
          showProgress();
        }
        next();
      }, function () {});
    })();
  }

  // Fetches `url` whole, counting its bytes into the progress bar while `counted` is true, and
  // keeps it for offline play.
  function fetchBytes(url, counted) {
    return fetch(url).then(function (response) {
      if (!response.ok) {
        var refused = new Error('the server has no ' + url + ' (' + response.status + ')');
        refused.status = response.status;
        throw refused;
      }
      keep(url, response.clone());
      countBytes(response.clone(), counted);
      return response.arrayBuffer();
    });
  }

  // ---- the pictures and sounds, by scene ----

  var site = null;          // site.json: the groups of files by scene, and each file's size
  var suffix = null;        // "@2x": the game's choice of picture variant
  var platform = null;      // what the game believes it runs on: its sounds follow
  // A file on the server: 'queued', 'fetching', 'in', 'missing' (the server has none) or
  // 'unreachable' (no network: asked again when the network is back or its scene comes).
  var state = {};
  var offline = false;      // the last fetch found no network: only wanted scenes are asked for
  var bytes = {};           // fetched files not yet written into the game's file system
  var order = [];           // groups, the most wanted first
  var running = 0;
  var runtimeReady = false;
  var menuCounted = true;   // the menu's files count in the progress bar

  // The file the game will open for `path`: the best variant of a picture that the site has
  // (as the engine looks: @4x, then @2x, then 1x), the sound format of its platform.
  function variantOf(path) {
    var m = /^(.*)(\.(png|jpg))$/.exec(path);
    if (!m) return path;
    var tries = suffix === '@4x' ? ['@4x', '@2x', ''] : suffix === '@2x' ? ['@2x', ''] : [''];
    for (var i = 0; i < tries.length; i++) {
      var candidate = m[1] + tries[i] + m[2];
      if (candidate in site.sizes) return candidate;
    }
    return path;
  }
  function wanted(path) {
    if (/^assets\/audio\/.*\.ogg$/.test(path)) return platform === 'android';
    if (/^assets\/audio\/.*\.aac$/.test(path)) return platform !== 'android';
    return true;
  }
  function isSound(path) {
    return /^assets\/audio\//.test(path);
  }
  // Each sound the game will load is there from its start, empty until its bytes come: the game
  // looks for the file when it starts and reads it once the page says the sounds are in.
  function announceSounds() {
    filesOf('sounds').forEach(function (url) {
      if (state[url] !== 'in') writeIn(url, new ArrayBuffer(0));
    });
  }
  function filesOf(group) {
    return (site.groups[group] || []).filter(wanted).map(variantOf);
  }
  function groupOfScene(scene) {
    return site && site.groups[scene] ? scene : 'menu';
  }

  // The game's file system keeps a fetched file where the site has it, under "/".
  function writeIn(url, data) {
    var path = '/' + url;
    Module.FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
    Module.FS.writeFile(path, new Uint8Array(data));
  }
  var late = false;          // a file that had no network came since the game last asked
  function settle(url, data, how) {
    if (data && wasUnreachable[url]) late = true;
    if (data) {
      if (runtimeReady) writeIn(url, data);
      else bytes[url] = data;
    }
    state[url] = data ? 'in' : how;
  }
  function done(url) {
    return state[url] === 'in' || state[url] === 'missing' || state[url] === 'unreachable';
  }
  var wasUnreachable = {};
  function askAgainFor(url) {
    if (state[url] !== 'unreachable') return;
    wasUnreachable[url] = true;
    state[url] = 'queued';
  }
  function askAgain(group) {
    filesOf(group).forEach(askAgainFor);
  }
  window.addEventListener('online', function () {
    offline = false;
    Object.keys(state).forEach(askAgainFor);
    pump();
  });

  var wantedNow = ['menu']; // the groups of the scene on screen and the next one
  var started = false;      // the first frame is drawn: the other rooms may come too
  function nextFile() {
    var groups = offline || !started ? wantedNow : order;
    for (var g = 0; g < groups.length; g++) {
      var list = filesOf(groups[g]);
      for (var i = 0; i < list.length; i++) {
        if (!state[list[i]] || state[list[i]] === 'queued') return list[i];
      }
    }
    return null;
  }
  function pump() {
    if (!site || !suffix) return;
    while (running < FETCHES_AT_ONCE) {
      var url = nextFile();
      if (!url) return;
      state[url] = 'fetching';
      running++;
      var inMenu = filesOf('menu').indexOf(url) >= 0;
      fetchBytes(url, function () { return inMenu && menuCounted; }).then(function (url, data) {
        offline = false;
        settle(url, data);
      }.bind(null, url), function (url, e) {
        // A file the server lacks gets the game's own fallback, as on the desktop.
        if (e.status) {
          console.warn('roomescape: ' + e.message);
          settle(url, null, 'missing');
          return;
        }
        if (!offline) console.warn('roomescape: no network (' + e.message + '); rooms not yet kept wait for it');
        offline = true;
        settle(url, null, 'unreachable');
      }.bind(null, url)).then(function () {
        running--;
        pump();
      });
    }
  }
  function ready(group) {
    return filesOf(group).every(done);
  }
  function wantFirst(groups) {
    var front = groups.filter(function (g) { return site.groups[g]; });
    wantedNow = front;
    front.forEach(askAgain);
    order = front.concat(order.filter(function (g) { return front.indexOf(g) < 0; }));
    pump();
  }

  // A first guess of the variant and platform, so that the menu's pictures come while the code
  // loads; the game's own word (beginAssets) decides.
  function guessScreen() {
    var ratio = window.devicePixelRatio || 1;
    var scale = Math.min(canvas.clientWidth * ratio / 320, canvas.clientHeight * ratio / 480);
    suffix = scale >= 4 ? '@4x' : scale >= 2 ? '@2x' : '';
    platform = /Android/.test(navigator.userAgent) ? 'android' : 'other';
  }

  // ---- the alert dialog ----

  function showAlert(id, title, message, buttons, answer) {
    var shade = document.createElement('div');
    shade.className = 'dialog-shade';
    shade.dataset.alert = String(id);
    var box = document.createElement('div');
    box.className = 'dialog';
    box.setAttribute('role', 'alertdialog');
    var h = document.createElement('h2');
    h.textContent = title;
    var p = document.createElement('p');
    p.textContent = message;
    var row = document.createElement('div');
    row.className = 'buttons';
    (buttons.length ? buttons : ['OK']).forEach(function (label, i) {
      var b = document.createElement('button');
      b.type = 'button';
      b.textContent = label;
      b.addEventListener('click', function () {
        shade.remove();
        answer(buttons.length ? i + 1 : 0);
      });
      row.appendChild(b);
    });
    box.appendChild(h);
    box.appendChild(p);
    box.appendChild(row);
    shade.appendChild(box);
    // The latest alert is the topmost, as on a phone.
    dialogs.appendChild(shade);
  }
  function closeAlert(id) {
    var shade = dialogs.querySelector('[data-alert="' + id + '"]');
    if (shade) shade.remove();
  }

  // ---- links and the guide's frame ----

  function openLink(address) {
    var scheme = address.slice(0, address.indexOf(':')).toLowerCase();
    if (scheme === 'https') {
      window.open(address, '_blank', 'noopener,noreferrer');
      return true;
    }
    if (scheme === 'mailto' || scheme === 'sms') {
      var a = document.createElement('a');
      a.href = address;
      a.rel = 'noopener';
      a.click();
      return true;
    }
    return false;  // store-app addresses: the game goes on to the store's web page
  }
  var frameBox = null;
  function placeFrame() {
    var frame = document.getElementById('guide');
    if (!frame || !frameBox) return;
    var r = canvas.getBoundingClientRect();
    var k = r.width / canvas.width;
    frame.style.left = r.left + frameBox[0] * k + 'px';
    frame.style.top = r.top + frameBox[1] * k + 'px';
    frame.style.width = frameBox[2] * k + 'px';
    frame.style.height = frameBox[3] * k + 'px';
  }
  function showFrame(address, x, y, w, h) {
    closeFrame();
    var frame = document.createElement('iframe');
    frame.id = 'guide';
    frame.src = address;
    frame.referrerPolicy = 'no-referrer';
    frame.setAttribute('sandbox', 'allow-scripts allow-popups allow-forms');
    frameBox = [x, y, w, h];
    document.body.insertBefore(frame, dialogs);
    placeFrame();
  }
  function closeFrame() {
    var frame = document.getElementById('guide');
    if (frame) frame.remove();
    frameBox = null;
  }
  window.addEventListener('resize', placeFrame);

  // A hidden page is a phone's app in the background: the game's time stops and its sound too.
  // Said at once, since a hidden page gets no frames.
  document.addEventListener('visibilitychange', function () {
    if (runtimeReady && Module._web_page_hidden) Module._web_page_hidden(document.hidden ? 1 : 0);
  });

  // ---- the browser's Back ----

  // One entry of our own on the history: the browser's Back takes it off and comes to the game
  // as the phone's Back key. It is laid after the first touch, since browsers pass over entries
  // that a page adds before anyone has touched it.
  var backs = 0;
  var armed = false;
  function arm() {
    if (armed) return;
    armed = true;
    history.pushState({ roomescape: true }, '');
  }
  ['pointerdown', 'touchstart', 'keydown'].forEach(function (type) {
    window.addEventListener(type, arm, { capture: true, passive: true });
  });
  window.addEventListener('popstate', function () {
    if (!armed) return;
    armed = false;
    backs++;
  });

  // ---- the game ----

  var page = {
    // "#log" in the address: the game's event log, one JSON object a line, on the console.
    logEvents: /(^|[#&])log(&|$)/.test(location.hash.slice(1)),
    showAlert: showAlert,
    closeAlert: closeAlert,
    openLink: openLink,
    showFrame: showFrame,
    closeFrame: closeFrame,
    takeHistoryBacks: function () {
      var n = backs;
      backs = 0;
      return n;
    },
    rearmHistory: arm,
    leaveHistory: function () { history.back(); },
    beginAssets: function (gameSuffix, gamePlatform) {
      var before = suffix + ' ' + platform;
      suffix = gameSuffix;
      platform = gamePlatform;
      if (before !== suffix + ' ' + platform) pump();
    },
    sceneReady: function (scene) {
      return site !== null && ready(groupOfScene(scene));
    },
    takeLateFiles: function () {
      var was = late;
      late = false;
      return was;
    },
    sceneShown: function (scene) {
      var m = /^level(\d+)$/.exec(scene);
      if (m) wantFirst([scene, 'level' + (Number(m[1]) + 1)]);
    },
    // For the tests: whether a group's files are all kept for offline play, and the files the
    // server did not give.
    kept: function (group) {
      return filesOf(groupOfScene(group)).every(function (url) { return kept[url]; });
    },
    missing: function (group) {
      return filesOf(groupOfScene(group)).filter(function (url) { return state[url] !== 'in'; });
    },
    firstFrame: function () {
      menuCounted = false;
      started = true;
      pump();
      keepOffline();
      loading.classList.add('done');
      window.roomescapeFirstFrame = performance.now();
      if (performance.mark) performance.mark('roomescape-first-frame');
    },
  };

  window.Module = {
    canvas: canvas,
    page: page,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    preRun: [function () {
      // The game looks for its assets folder at start-up; the pictures come into it as fetched.
      Module.FS.mkdirTree('/assets');
      runtimeReady = true;
      Object.keys(bytes).forEach(function (url) { writeIn(url, bytes[url]); });
      bytes = {};
      if (site) {
        announceSounds();
      } else {
        Module.addRunDependency('site.json');
        listing.then(function () {
          announceSounds();
          Module.removeRunDependency('site.json');
        });
      }
    }],
    instantiateWasm: function (imports, done) {
      wasmResponse.then(function (response) {
        var type = response.headers.get('Content-Type') || '';
        if (WebAssembly.instantiateStreaming && type.indexOf('application/wasm') === 0) {
          return WebAssembly.instantiateStreaming(response, imports);
        }
        return response.arrayBuffer().then(function (binary) {
          return WebAssembly.instantiate(binary, imports);
        });
      }).then(function (result) {
        done(result.instance, result.module);
      }, function (e) {
        failed('cannot start the game: ' + e);
      });
      return {};
    },
  };

  function failed(message) {
    console.error('roomescape: ' + message);
    loading.classList.add('done');
  }

  // The list, the code and the page's script are asked for at once (the page's head asked for
  // the first two already); the code is compiled as it comes.
  var listing = fetch('site.json').then(function (r) {
    if (!r.ok) throw new Error('site.json: ' + r.status);
    return r.json();
  });
  var wasmResponse = fetch('game.wasm').then(function (response) {
    if (!response.ok) throw new Error('game.wasm: ' + response.status + ' ' + response.statusText);
    var copy = response.clone();
    listing.then(function () { keep('game.wasm', copy); });
    countBytes(response.clone(), function () { return true; });
    return response;
  });
  var script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = function () { failed('cannot load game.js'); };
  document.body.appendChild(script);

  listing.then(function (s) {
    site = s;
    // The sounds come out of the menu's files: the game starts without them (it decodes them
    // once the menu is on screen, and a browser plays nothing before the first touch anyway).
    site.groups.sounds = site.groups.menu.filter(isSound);
    site.groups.menu = site.groups.menu.filter(function (f) { return !isSound(f); });
    order = ['menu', 'sounds'];
    Object.keys(site.groups).filter(function (g) { return /^level\d+$/.test(g); })
      .sort(function (a, b) { return Number(a.slice(5)) - Number(b.slice(5)); })
      .forEach(function (g) { order.push(g); });
    if (suffix === null) guessScreen();
    expected = (site.sizes['game.wasm'] || 0);
    filesOf('menu').forEach(function (url) { expected += site.sizes[url] || 0; });
    showProgress();
    pump();
  }).catch(function (e) { failed(e.message || String(e)); });
})();
