// Starts the game: downloads the program (tangle-race.wasm) and the packed content
// (tangle-race.data) under one progress bar, then runs tangle-race.js on them. The query
// becomes the game's flags: ?autoplay=1 gives --autoplay=1, ?log gives --log.
//
// window.gameHook is what tools/test-web reads; engine/backends/web/WebPage.h lists what the
// game puts there. The page adds:
//   progress    0..1 of the download         loadedAt   ms from the page's start to its end
//   log         the game's console lines     exitStatus the program's status, once it ended
//   phase       "ended" or "failed" at the end, with the reason in failure
(function () {
  'use strict';

  var hook = (window.gameHook = { phase: 'loading', progress: 0, events: [], log: [] });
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
  // WebAssembly module, compiled as the bytes arrive where the browser can.
  function download(url, onBytes, compile) {
    var compiled = null;
    var done = fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' could not be downloaded (HTTP ' + response.status + ')');
      if (compile && response.body && response.body.tee && WebAssembly.compileStreaming) {
        var two = response.body.tee();
        compiled = WebAssembly.compileStreaming(
          new Response(two[1], { headers: { 'Content-Type': 'application/wasm' } }),
        );
        compiled.catch(function () {}); // reported where it is used
        response = new Response(two[0]);
      }
      return read(response, onBytes).then(function (bytes) {
        if (compile && !compiled) compiled = WebAssembly.compile(bytes);
        return bytes;
      });
    });
    return {
      done: done,
      compiled: done.then(function () {
        return compiled;
      }),
    };
  }

  function start(manifest, program, content) {
    hook.loadedAt = performance.now();
    status.textContent = 'Starting…';
    window.Module = {
      arguments: flagsOfQuery(),
      gameHook: hook,
      // Compiled while the content downloaded (see below).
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
      getPreloadedPackage: function () {
        return content.buffer;
      },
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

  function prepare() {
    // What takes a while to make, made while the page downloads (called once the downloads
    // are under way, since it holds up the page's thread).
    //
    // The canvas's WebGL context (a software renderer's takes longest): made now, it is the one the game asks for later, since a canvas has
    // one context. The attributes are the game's (engine/backends/web/WebCanvas.cpp).
    try {
      document.querySelector('#canvas').getContext('webgl2', {
        alpha: false,
        depth: true,
        stencil: true,
        antialias: false,
        premultipliedAlpha: true,
        preserveDrawingBuffer: false,
        powerPreference: 'high-performance',
        failIfMajorPerformanceCaveat: false,
      });
    } catch (e) {
      // The game makes it, or says why it cannot.
    }

    // The sound's context takes a while to open: opened now, while the page downloads, it is
    // the one the game's OpenAL makes first.
    (function () {
      var Audio = window.AudioContext || window.webkitAudioContext;
      if (!Audio) return;
      var ready = null;
      try {
        ready = new Audio();
      } catch (e) {
        return;
      }
      function Early(options) {
        if (ready && !options) {
          var context = ready;
          ready = null;
          return context;
        }
        return options ? new Audio(options) : new Audio();
      }
      Early.prototype = Audio.prototype;
      window.AudioContext = Early;
      if (window.webkitAudioContext) window.webkitAudioContext = Early;
    })();
  }

  fetch('files.json', { cache: 'no-cache' })
    .then(function (response) {
      if (!response.ok) throw new Error('files.json could not be downloaded (HTTP ' + response.status + ')');
      return response.json();
    })
    .then(function (manifest) {
      var total = manifest.files['tangle-race.wasm'] + manifest.files['tangle-race.data'];
      var received = 0;
      function onBytes(n) {
        received += n;
        hook.progress = Math.min(1, received / total);
        fill.style.width = (100 * hook.progress).toFixed(1) + '%';
        bar.setAttribute('aria-valuenow', Math.round(100 * hook.progress));
        status.textContent = megabytes(received) + ' of ' + megabytes(total);
      }
      var v = '?v=' + manifest.version;
      // The program compiles as its bytes arrive, alongside the content's download.
      var program = download('tangle-race.wasm' + v, onBytes, true);
      var content = download('tangle-race.data' + v, onBytes);
      prepare();
      return Promise.all([program.done, content.done]).then(function (parts) {
        start(manifest, program.compiled, parts[1]);
      });
    })
    .catch(fail);
})();
