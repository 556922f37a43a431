// JavaScript linked into the page's game (emcc --js-library).
mergeInto(LibraryManager.library, {
  // The page's clock at the first drawn frame, for the loading figures.
  // SDL's audio calls autoResumeAudioContext and dynCall from its own
  // JavaScript, which this emscripten links only when a library asks for them.
  formdash_mark_first_frame__deps: ['$autoResumeAudioContext', '$dynCall'],
  formdash_mark_first_frame: function () {
    Module.formdashFirstFrame = performance.now();
    if (Module.onFirstFrame) Module.onFirstFrame();
  },
});
