// The page's side of the game's calls into the browser.
mergeInto(LibraryManager.library, {
  // Says over the game's picture why it stopped, where the page would otherwise just freeze.
  zarvo_web_stopped: function(reason) {
    Module.setStatus('The game stopped: ' + UTF8ToString(reason));
  },
  // Hands a file of the game's to the browser as a download (the shared picture).
  zarvo_web_download: function(path, name) {
    var file = UTF8ToString(path);
    var blob = new Blob([FS.readFile(file)], {type: file.endsWith('.png') ? 'image/png' : ''});
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = UTF8ToString(name);
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  },
});
