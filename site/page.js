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
  // `address` is what was fetched for the file `url` (its gzip copy, say).
  function keep(address, response, url) {
    if (!window.caches || !site || !site.version) return;
    caches.open('roomescape-' + site.version).then(function (store) {
      return store.put(address, response);
    }).then(function () {
      kept[url || address] = true;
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

  // ---- compressed files ----

  // The site holds the code, its list and the font also as gzip files (NAME.gz), about a third
  // of their size; where the browser can unpack them here they are fetched instead, and what
  // the game gets is the same bytes. A browser without DecompressionStream fetches the plain
  // files.
  var unpacking = typeof DecompressionStream === 'function' && typeof ReadableStream === 'function';

  // The body of a ".gz" file's response, unpacked. A plain server sends the gzip bytes as they
  // are; a host that marks .gz files as gzip-encoded has the browser unpack them already, so
  // the first bytes decide.
  function unpacked(response) {
    var reader = response.body.getReader();
    return reader.read().then(function (first) {
      var body = new ReadableStream({
        start: function (controller) {
          if (first.done) controller.close();
          else controller.enqueue(first.value);
        },
        pull: function (controller) {
          return reader.read().then(function (step) {
            if (step.done) controller.close();
            else controller.enqueue(step.value);
          });
        },
        cancel: function (why) { return reader.cancel(why); },
      });
      var gzip = !first.done && first.value.length >= 2 && first.value[0] === 0x1f && first.value[1] === 0x8b;
      return gzip ? body.pipeThrough(new DecompressionStream('gzip')) : body;
    });
  }

  function refusal(url, response) {
    var refused = new Error('the server has no ' + url + ' (' + response.status + ')');
    refused.status = response.status;
    return refused;
  }

  // Fetches `url`, from its gzip copy where `packed` says there is one and the browser can
  // unpack it (or the plain file, where a server has no such copy). Resolves to
  // { response: what came over the network, as it is kept for offline play, under `address`;
  //   body: the file's own bytes, as a stream }.
  function fetchFile(url, packed) {
    function plain() {
      return fetch(url).then(function (response) {
        if (!response.ok) throw refusal(url, response);
        return { response: response, address: url, body: null };
      });
    }
    var got = !packed || !unpacking ? plain() : fetch(url + '.gz').then(function (response) {
      if (response.status === 404) return plain();
      if (!response.ok) throw refusal(url + '.gz', response);
      return { response: response, address: url + '.gz', body: null };
    });
    return got.then(function (file) {
      if (file.address === url) {
        file.body = Promise.resolve(file.response.clone().body);
      } else {
        file.body = unpacked(file.response.clone());
      }
      return file;
    });
  }

  // Fetches `url` whole, counting its bytes into the progress bar while `counted` is true, and
  // keeps it for offline play.
  function fetchBytes(url, counted) {
    return fetchFile(url, site.packed && url in site.packed).then(function (file) {
      keep(file.address, file.response.clone(), url);
      countBytes(file.response, counted);
      return file.body.then(function (body) {
        return new Response(body).arrayBuffer();
      });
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
  // The bytes that come over the network for a file: its gzip copy's where that is fetched.
  function networkSize(url) {
    if (unpacking && site.packed && url in site.packed) return site.packed[url];
    return site.sizes[url] || 0;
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
  // The menu and the sounds need only their own files; every other scene (the level select, a
  // room) wants the shared ones too.
  function sceneReady(scene) {
    var alone = scene === 'menu' || scene === 'sounds';
    return ready(groupOfScene(scene)) && (alone || ready('shared'));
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
      return site !== null && sceneReady(scene);
    },
    takeLateFiles: function () {
      var was = late;
      late = false;
      return was;
    },
    sceneShown: function (scene) {
      var m = /^level(\d+)$/.exec(scene);
      if (m) wantFirst(['shared', scene, 'level' + (Number(m[1]) + 1)]);
      else if (scene !== 'menu') wantFirst(['shared']);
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
    // game.js comes from a blob of its unpacked text: it finds nothing beside itself.
    locateFile: function (path) { return path; },
    instantiateWasm: function (imports, done) {
      wasm.then(function (file) {
        return file.body.then(function (body) {
          // Compiled as it comes, whatever type a server gave the file.
          var code = new Response(body, { headers: { 'Content-Type': 'application/wasm' } });
          if (WebAssembly.instantiateStreaming) return WebAssembly.instantiateStreaming(code, imports);
          return code.arrayBuffer().then(function (binary) {
            return WebAssembly.instantiate(binary, imports);
          });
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
  // them already); the code is compiled as it comes.
  var listing = fetchFile('site.json', true).then(function (file) {
    return file.body.then(function (body) {
      return new Response(body).json();
    });
  });
  var wasm = fetchFile('game.wasm', true).then(function (file) {
    var copy = file.response.clone();
    listing.then(function () { keep(file.address, copy, 'game.wasm'); });
    countBytes(file.response, function () { return true; });
    return file;
  });
  function runScript(src) {
    var script = document.createElement('script');
    script.src = src;
    script.onerror = function () { failed('cannot load game.js'); };
    document.body.appendChild(script);
  }
  if (unpacking) {
    fetchFile('game.js', true).then(function (file) {
      listing.then(function () { keep(file.address, file.response, 'game.js'); });
      return file.body.then(function (body) {
        return new Response(body, { headers: { 'Content-Type': 'text/javascript' } }).blob();
      });
    }).then(function (code) {
      runScript(URL.createObjectURL(code));
    }, function (e) {
      failed('cannot load game.js: ' + (e.message || e));
    });
  } else {
    runScript('game.js');
  }

  listing.then(function (s) {
    site = s;
    // The menu's first frame waits only for its own files. The rest that is not a room's (the
    // level select's, the keypad's) comes next, then the sounds: the game decodes those once
    // the menu is on screen, and a browser plays nothing before the first touch anyway.
    order = ['menu', 'shared', 'sounds'];
    Object.keys(site.groups).filter(function (g) { return /^level\d+$/.test(g); })
      .sort(function (a, b) { return Number(a.slice(5)) - Number(b.slice(5)); })
      .forEach(function (g) { order.push(g); });
    if (suffix === null) guessScreen();
    expected = networkSize('game.wasm');
    filesOf('menu').forEach(function (url) { expected += networkSize(url); });
    showProgress();
    pump();
  }).catch(function (e) { failed(e.message || String(e)); });
})();
