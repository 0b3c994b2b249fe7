// The page's own pieces of the runtime (linked with --js-library).
mergeInto(LibraryManager.library, {
  // How many canvas pixels the game draws per CSS pixel: the page decides (web/page.js), and SDL
  // asks again at every window resize.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var page = (typeof window !== 'undefined' && window.orvoPage) || {};
    if (page.canvasDensity) return page.canvasDensity();
    return (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
  },
});
