// The page side of the web backend, run inside the emitted script before main: the hook object
// that the page and tools/test-web read (see WebPage.h), and the user's home folder kept in
// the browser's IndexedDB, so that the preference store outlives the tab.
(function () {
  function mark(name) {
    if (typeof performance !== 'undefined' && performance.mark) performance.mark('tr:' + name);
  }
  mark('script');
  var hook = (Module['gameHook'] = Module['gameHook'] || {});
  if (typeof window !== 'undefined') window['gameHook'] = hook;
  hook['phase'] = hook['phase'] || 'loading';
  hook['events'] = hook['events'] || [];
  hook['frames'] = 0;
  hook['frameMs'] = [];
  var storage = (hook['storage'] = { 'syncs': 0, 'pending': false, 'error': null });

  // Emscripten's home folder; PreferenceStore::DefaultFile lies below it. IDBFS names its
  // database by it, which web/page.js opens early.
  var home = '/home/web_user';

  function fail(what, e) {
    storage['error'] = what + ': ' + e;
    (Module['printErr'] || console.error)('user data ' + storage['error']);
  }

  // Read as soon as the file system exists (preInit, before the program is instantiated), so
  // that the read overlaps the downloads; main waits until the stored files are in place.
  Module['preInit'] = [].concat(Module['preInit'] || []);
  Module['preInit'].push(function () {
    mark('user data');
    FS.mkdirTree(home);
    FS.mount(IDBFS, {}, home);
    addRunDependency('user-data');
    FS.syncfs(true, function (e) {
      if (e) fail('cannot be read from the browser storage', e);
      mark('user data read');
      removeRunDependency('user-data');
    });
  });

  // One write to IndexedDB at a time; a save during a write is written right after it.
  var writing = false, again = false;
  function sync() {
    storage['pending'] = true;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (e) {
      writing = false;
      if (e) fail('cannot be written to the browser storage', e);
      else storage['syncs']++;
      if (again) {
        again = false;
        sync();
      } else {
        storage['pending'] = false;
      }
    });
  }
  Module['syncUserData'] = sync;
  var initialized = Module['onRuntimeInitialized'];
  Module['onRuntimeInitialized'] = function () {
    mark('main');
    if (initialized) initialized();
  };
  if (typeof window !== 'undefined')
    window.addEventListener('pagehide', function () {
      if (runtimeInitialized) sync();
    });
})();
