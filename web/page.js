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

  // The body of `url` as a Uint8Array, reporting each chunk's size as it arrives.
  function download(url, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ' could not be downloaded (HTTP ' + response.status + ')');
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
    });
  }

  function start(manifest, program, content) {
    hook.loadedAt = performance.now();
    status.textContent = 'Starting…';
    window.Module = {
      arguments: flagsOfQuery(),
      gameHook: hook,
      wasmBinary: program,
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

  if (!document.createElement('canvas').getContext('webgl2')) {
    fail('This browser offers no WebGL 2, which the game draws with.');
    return;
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
      return Promise.all([
        download('tangle-race.wasm' + v, onBytes),
        download('tangle-race.data' + v, onBytes),
      ]).then(function (parts) {
        start(manifest, parts[0], parts[1]);
      });
    })
    .catch(fail);
})();
