// The page's side of the web build's platform (platform/web/terminal.cpp),
// linked into every program as an emscripten JS library. Each routine asks
// the run's controller, Module.page (web/run.js), and those that wait hand
// control back to the page until it answers (Asyncify): a key (or -4 when
// none came within its time), the end of a pause, a turn of the page's
// event loop, a line typed. The controller answers -3 once the run is to
// end (Stop, Ctrl-C).
mergeInto(LibraryManager.library, {
  page_key__deps: ['$Asyncify'],
  page_key: function(timeout_ms) {
    return Asyncify.handleAsync(function() { return Module.page.key(timeout_ms); });
  },
  page_keys_waiting: function() { return Module.page.keysWaiting(); },
  page_discard_keys: function() { Module.page.discardKeys(); },
  page_sleep__deps: ['$Asyncify'],
  page_sleep: function(ms) {
    return Asyncify.handleAsync(function() { return Module.page.sleep(ms); });
  },
  page_yield__deps: ['$Asyncify'],
  page_yield: function() {
    return Asyncify.handleAsync(function() { return Module.page.yieldTurn(); });
  },
  page_line__deps: ['$Asyncify'],
  page_line: function(buf, n) {
    return Asyncify.handleAsync(function() {
      return Module.page.line(n).then(function(r) {
        if (typeof r === 'number') return r;
        HEAPU8.set(r, buf);
        return r.length;
      });
    });
  },
  page_write: function(fd, s, n) { Module.page.write(fd, HEAPU8.slice(s, s + n)); },
});
