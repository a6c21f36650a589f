// The browser side of the browser decoder (browser_decoder.cpp, linked with --js-library):
// pictures decoded ahead by the browser's own decoder in a worker, off the page's thread. The
// page has fetched the file into the game's file system; its bytes go to the worker, which
// decodes them (createImageBitmap), reads the pixels off an offscreen canvas and sends them
// back. The game takes them between frames and uploads them.

mergeInto(LibraryManager.library, {
  $webPictures: {
    worker: null,
    broken: false,
    next: 1,
    running: {},  // job number: the file's path while the worker decodes it
    done: [],     // finished jobs: {job, width, height, opaque, pixels}
    decoded: [],  // the paths of the files decoded so far (the browser tests read it)

    // The worker's whole program: each message is one file's bytes; each answer its pixels, or
    // a size of 0 when the browser cannot read it.
    workerMain: function () {
      self.onmessage = function (e) {
        var job = e.data.job;
        createImageBitmap(new Blob([e.data.bytes]), {
          premultiplyAlpha: 'none', colorSpaceConversion: 'none',
        }).then(function (bitmap) {
          var w = bitmap.width, h = bitmap.height;
          var context = new OffscreenCanvas(w, h).getContext('2d', { willReadFrequently: true });
          context.drawImage(bitmap, 0, 0);
          bitmap.close();
          var pixels = context.getImageData(0, 0, w, h).data;
          var opaque = 1;
          for (var i = 3; i < pixels.length; i += 4) {
            if (pixels[i] !== 255) {
              opaque = 0;
              break;
            }
          }
          self.postMessage({ job: job, width: w, height: h, opaque: opaque, pixels: pixels.buffer },
            [pixels.buffer]);
        }).catch(function (error) {
          self.postMessage({ job: job, width: 0, height: 0, opaque: 0, pixels: null, error: String(error) });
        });
      };
    },

    start: function () {
      var p = webPictures;
      if (p.worker || p.broken) return p.worker;
      Module['pictures'] = p;
      try {
        var source = '(' + p.workerMain.toString() + ')();';
        var url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
        p.worker = new Worker(url);
        URL.revokeObjectURL(url);
      } catch (e) {
        p.broken = true;
        err('roomescape: pictures are decoded as they are drawn: this browser gives no worker (' + e + ')');
        return null;
      }
      p.worker.onmessage = function (e) {
        var d = e.data;
        var path = p.running[d.job];
        if (!path) return;  // let go meanwhile
        delete p.running[d.job];
        if (d.pixels) p.decoded.push(path);
        p.done.push(d);
      };
      p.worker.onerror = function (e) {
        // A worker that cannot run at all: what it had is decoded as it is drawn.
        p.broken = true;
        err('roomescape: the picture worker stopped: ' + (e.message || e));
        Object.keys(p.running).forEach(function (job) {
          p.done.push({ job: Number(job), width: 0, height: 0, opaque: 0, pixels: null });
        });
        p.running = {};
      };
      return p.worker;
    },
  },

  web_pictures_available__deps: ['$webPictures'],
  web_pictures_available: function () {
    if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' ||
        typeof createImageBitmap === 'undefined' || typeof Blob === 'undefined') {
      return 0;
    }
    return webPictures.start() ? 1 : 0;
  },

  web_picture_decode__deps: ['$webPictures'],
  web_picture_decode: function (pathPtr) {
    var p = webPictures;
    var job = p.next++;
    var path = UTF8ToString(pathPtr);
    var bytes = null;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      bytes = null;
    }
    var worker = p.start();
    if (!bytes || !worker) {
      p.done.push({ job: job, width: 0, height: 0, opaque: 0, pixels: null });
      return job;
    }
    p.running[job] = path;
    // The file's copy goes to the worker whole; the game's file system keeps its own.
    worker.postMessage({ job: job, bytes: bytes.buffer }, [bytes.buffer]);
    return job;
  },

  web_picture_done__deps: ['$webPictures'],
  web_picture_done: function (jobPtr, widthPtr, heightPtr, opaquePtr) {
    var d = webPictures.done[0];
    if (!d) return 0;
    HEAP32[jobPtr >> 2] = d.job;
    HEAP32[widthPtr >> 2] = d.width;
    HEAP32[heightPtr >> 2] = d.height;
    HEAP32[opaquePtr >> 2] = d.opaque;
    return 1;
  },

  web_picture_copy__deps: ['$webPictures'],
  web_picture_copy: function (job, pixelsPtr, pitch) {
    var d = webPictures.done.find(function (x) { return x.job === job; });
    if (!d || !d.pixels) return 0;
    var source = new Uint8Array(d.pixels);
    var row = d.width * 4;
    if (pitch === row) {
      HEAPU8.set(source, pixelsPtr);
    } else {
      for (var y = 0; y < d.height; y++) {
        HEAPU8.set(source.subarray(y * row, (y + 1) * row), pixelsPtr + y * pitch);
      }
    }
    return 1;
  },

  web_picture_forget__deps: ['$webPictures'],
  web_picture_forget: function (job) {
    var p = webPictures;
    delete p.running[job];
    p.done = p.done.filter(function (x) { return x.job !== job; });
  },
});
