// Starts the game. At once, under one progress bar: the program (tangle-race.wasm, compiled
// as it arrives), the packed content (tangle-race.data) and the program's script
// (tangle-race.js), which runs as soon as it is here; main runs when the program is compiled
// and the content is in (engine/backends/web/WebContent.pre.js). index.html lists the files
// with their sizes and the build's version. The query becomes the game's flags: ?autoplay=1
// gives --autoplay=1, ?log gives --log.
//
// Meanwhile the page starts what the browser makes slowly on first use, off the page's thread:
// its GPU process's WebGL 2 (a context made and dropped in a worker: a software renderer's
// first context takes 0.1 to 0.8 s, which would hold up the page's thread; the game's own
// then takes milliseconds), its audio service (asked for the devices: a sound context made
// before the service runs waits for it, a tenth of a second and more) and its storage (the
// user's database opened, which the program then reads).
//
// window.gameHook is what tools/test-web reads; engine/backends/web/WebPage.h lists what the
// game puts there. The page adds:
//   progress    0..1 of the download         loadedAt   ms from the page's start to its end
//   log         the game's console lines     exitStatus the program's status, once it ended
//   phase       "ended" or "failed" at the end, with the reason in failure
// Moments of the start-up go on the performance timeline as "tr:NAME" marks (tools/web/
// page-start.mjs --phases prints them).
(function () {
  'use strict';

  function mark(name) {
    if (performance.mark) performance.mark('tr:' + name);
  }
  mark('page');

  var hook = (window.gameHook = { phase: 'loading', progress: 0, events: [], log: [] });
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var bar = loading.querySelector('.bar');
  var status = loading.querySelector('.status');
  var message = document.getElementById('message');

  function show(title, detail, again) {
    loading.hidden = true;
    message.querySelector('h1').textContent = title;
    message.querySelector('.detail').textContent = detail || '';
    message.querySelector('button').textContent = again;
    message.hidden = false;
  }

  function fail(reason) {
    if (hook.phase === 'failed') return;
    hook.phase = 'failed';
    hook.failure = String(reason);
    show('The game stopped', hook.failure, 'Try again');
  }

  function keep(line, isError) {
    hook.log.push(line);
    if (hook.log.length > 500) hook.log.splice(0, 250);
    (isError ? console.warn : console.log)(line);
  }

  // The loading screen, redrawn at most every quarter of a second: each picture the page
  // shows costs the browser's compositor (read back in full by a headless browser, tens of ms
  // each on a software renderer), and it works on the GPU process's thread, which makes the
  // game's WebGL context. A download that ends sooner shows no progress at all.
  var shown = null;
  var redraw = 0;
  function display(text) {
    shown = text;
    if (redraw) return;
    redraw = setTimeout(function () {
      redraw = 0;
      if (hook.phase !== 'loading') return;
      fill.style.width = (100 * hook.progress).toFixed(1) + '%';
      bar.setAttribute('aria-valuenow', Math.round(100 * hook.progress));
      status.textContent = shown;
    }, 250);
  }

  function megabytes(bytes) {
    return (bytes / 1e6).toFixed(1) + ' MB';
  }

  function flagsOfQuery() {
    var flags = [];
    new URLSearchParams(location.search).forEach(function (value, key) {
      flags.push(value === '' ? '--' + key : '--' + key + '=' + value);
    });
    return flags;
  }

  // The body of a response as a Uint8Array, reporting each chunk's size as it arrives.
  function read(response, onBytes) {
    if (!response.body) {
      return response.arrayBuffer().then(function (buffer) {
        onBytes(buffer.byteLength);
        return new Uint8Array(buffer);
      });
    }
    var reader = response.body.getReader();
    var chunks = [];
    var length = 0;
    function next() {
      return reader.read().then(function (step) {
        if (step.done) {
          var whole = new Uint8Array(length);
          var at = 0;
          chunks.forEach(function (chunk) {
            whole.set(chunk, at);
            at += chunk.length;
          });
          return whole;
        }
        chunks.push(step.value);
        length += step.value.length;
        onBytes(step.value.length);
        return next();
      });
    }
    return next();
  }

  // Downloads `url`: {done} gives its bytes. With `compile`, {compiled} gives it compiled as a
  // WebAssembly module, compiled as the bytes arrive where the browser can (else, or where
  // the server's type for it stops that, from the whole download).
  function download(url, onBytes, compile) {
    var streamed = null;
    var done = fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' could not be downloaded (HTTP ' + response.status + ')');
      if (compile && response.body && response.body.tee && WebAssembly.compileStreaming) {
        var two = response.body.tee();
        streamed = WebAssembly.compileStreaming(
          new Response(two[1], { headers: { 'Content-Type': 'application/wasm' } }),
        );
        streamed.catch(function () {}); // handled below
        response = new Response(two[0]);
      }
      return read(response, onBytes);
    });
    return {
      done: done,
      compiled:
        compile &&
        done.then(function (bytes) {
          return (streamed || Promise.reject()).catch(function () {
            return WebAssembly.compile(bytes);
          });
        }),
    };
  }

  // The drawing buffer at the size the game gives it (engine/backends/web/WebCanvas.cpp, Fit:
  // the CSS size times the device pixel ratio) before its context exists: sized later, the
  // buffer would be made twice.
  function sizeCanvas() {
    var box = canvas.getBoundingClientRect();
    var ratio = Math.max(window.devicePixelRatio || 1, 0.25);
    canvas.width = Math.max(1, Math.round(Math.max(box.width, 1) * ratio));
    canvas.height = Math.max(1, Math.round(Math.max(box.height, 1) * ratio));
  }

  // With the game's attributes (engine/backends/web/WebCanvas.cpp), so that nothing the GPU
  // process sets up for them is left for the game's context to wait for.
  function warmGpu() {
    if (typeof OffscreenCanvas === 'undefined' || typeof Worker === 'undefined') return;
    var attributes = JSON.stringify({
      alpha: false,
      depth: true,
      stencil: true,
      antialias: false,
      powerPreference: 'high-performance',
    });
    var code = 'new OffscreenCanvas(1, 1).getContext("webgl2", ' + attributes + '); postMessage(0); close();';
    try {
      var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
      var worker = new Worker(url);
      worker.onmessage = worker.onerror = function () {
        mark('gpu ready');
        URL.revokeObjectURL(url);
      };
    } catch (e) {
      // Not allowed here (a content policy, say): the game's context takes longer, that is all.
    }
  }

  function warmAudio() {
    var devices = navigator.mediaDevices;
    if (!devices || !devices.enumerateDevices || !(window.AudioContext || window.webkitAudioContext)) return;
    devices.enumerateDevices().then(
      function () {
        mark('audio ready');
      },
      function () {},
    );
  }

  // The browser's storage opened for the game's database (emscripten's IDBFS names it by its
  // mount point, the home folder of engine/backends/web/WebPage.pre.js), so that the program's
  // read of the user's files, which main waits for, does not start with opening it: on a first
  // visit making the database took 50 to 100 ms. Opened without a version, so that the
  // program's own opening sets the database up as it always does.
  function warmStorage() {
    try {
      var request = indexedDB.open('/home/web_user');
      request.onsuccess = function () {
        request.result.close();
        mark('storage ready');
      };
    } catch (e) {
      // No storage here: the program says so when it reads.
    }
  }

  function start(manifest, program, content) {
    window.Module = {
      arguments: flagsOfQuery(),
      gameHook: hook,
      // Instantiated as soon as it is compiled and the script has run.
      instantiateWasm: function (imports, receive) {
        program
          .then(function (module) {
            return WebAssembly.instantiate(module, imports).then(function (instance) {
              receive(instance, module);
            });
          })
          .catch(fail);
        return {};
      },
      contentPackage: content,
      print: function (line) {
        keep(line, false);
      },
      printErr: function (line) {
        keep(line, true);
      },
      onFirstFrame: function () {
        loading.hidden = true;
      },
      onExit: function (code) {
        hook.exitStatus = code;
        if (code === 0) {
          hook.phase = 'ended';
          show('Thanks for playing', '', 'Play again');
        } else {
          fail(hook.stopReason || hook.log.slice(-3).join('\n') || 'exit status ' + code);
        }
      },
      onAbort: function (what) {
        fail(what);
      },
    };
    var script = document.createElement('script');
    script.src = 'tangle-race.js?v=' + manifest.version;
    script.onerror = function () {
      fail('tangle-race.js could not be loaded');
    };
    document.body.appendChild(script);
  }

  window.addEventListener('error', function (e) {
    if (hook.phase !== 'running') fail(e.message);
  });

  // The balance lives in IndexedDB; ask the browser not to evict it under storage pressure.
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});

  // Without making a context, which costs as much as the game's own: a browser that has
  // WebGL 2 but cannot make a context now is told so by the game.
  if (typeof WebGL2RenderingContext === 'undefined') {
    fail('This browser offers no WebGL 2, which the game draws with.');
    return;
  }

  var manifest;
  try {
    manifest = JSON.parse(document.getElementById('files').textContent);
  } catch (e) {
    fail('The page does not list the files of the game (' + e.message + ').');
    return;
  }
  sizeCanvas();
  var total = manifest.files['tangle-race.wasm'] + manifest.files['tangle-race.data'];
  var received = 0;
  function onBytes(n) {
    received += n;
    hook.progress = Math.min(1, received / total);
    display(megabytes(received) + ' of ' + megabytes(total));
  }
  var v = '?v=' + manifest.version;
  var program = download('tangle-race.wasm' + v, onBytes, true);
  var content = download('tangle-race.data' + v, onBytes);
  start(manifest, program.compiled, content.done);
  mark('downloads');
  warmStorage();
  warmGpu();
  warmAudio();
  Promise.all([program.done, content.done]).then(function () {
    mark('downloaded');
    hook.loadedAt = performance.now();
    display('Starting…');
  }, fail);
  program.compiled.then(
    function () {
      mark('compiled');
    },
    function () {},
  );
})();
