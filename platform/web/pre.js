// Runs first in every program's module of the web build: before main, the
// page's terminal becomes standard output and standard error (the
// toolchain's terminal device, so that isatty holds, its writes handed to
// the run's controller whole), TERM names the terminal the display's
// built-in description is of, and the run's files are laid out in a
// working directory of their own (Module.files, by name). Module.pageEnv adds
// to the environment (DOSCLASSICS_TEXT).
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var page = Module['page'];
  TTY.stream_ops.write = function(stream, buffer, offset, length) {
    var fd = stream.tty === TTY.ttys[FS.makedev(6, 0)] ? 2 : 1;
    page.write(fd, new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length).slice());
    return length;
  };
  // Standard input is read through the page (page_line), never here.
  TTY.stream_ops.read = function() { return 0; };
  // A program that never reads its environment has none.
  if (typeof ENV !== 'undefined') {
    ENV['TERM'] = 'xterm-256color';
    ENV['LANG'] = 'C.UTF-8';
    var env = Module['pageEnv'] || {};
    Object.keys(env).forEach(function(name) { ENV[name] = env[name]; });
  }
  FS.mkdir('/run');
  FS.chdir('/run');
  var files = Module['files'] || {};
  Object.keys(files).forEach(function(name) { FS.writeFile('/run/' + name, files[name]); });
});
