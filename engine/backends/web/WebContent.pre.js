// The content package unpacked into the file system before main, run inside the emitted
// script. The page downloads the package alongside the program and hands it over as
// Module.contentPackage (its bytes, or a promise of them), so that the program's script can
// start before the download ends; the build lists the package's files, each with its bytes in
// it, as Module.contentFiles (src/CMakeLists.txt). A package that does not match the list
// stops the program with a message naming it.
(function () {
  Module['preRun'] = [].concat(Module['preRun'] || []);
  Module['preRun'].push(function () {
    var list = Module['contentFiles'];
    if (!list) return;
    addRunDependency('content');
    Promise.resolve(Module['contentPackage'])
      .then(function (bytes) {
        if (!bytes || bytes.length !== list['remote_package_size'])
          throw new Error('the content package holds ' + (bytes ? bytes.length : 'no') +
                          ' bytes, not the ' + list['remote_package_size'] + ' of this build');
        list['files'].forEach(function (file) {
          var path = file['filename'];
          var slash = path.lastIndexOf('/');
          FS.mkdirTree(path.slice(0, slash));
          // The file keeps its slice of the package: no copy.
          FS.createDataFile(path.slice(0, slash), path.slice(slash + 1),
                            bytes.subarray(file['start'], file['end']), true, true, true);
        });
        removeRunDependency('content');
      })
      .catch(function (e) {
        abort('the content could not be loaded: ' + (e && e.message ? e.message : e));
      });
  });
})();
