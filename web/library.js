// The page's own pieces of the runtime (linked with --js-library).
mergeInto(LibraryManager.library, {
  // How many canvas pixels the game draws per CSS pixel. The screen's density, but never past the
  // game's reference size of 1920x1080 (the pictures hold no finer detail, and a phone at 3x would
  // fill twice the pixels for nothing); ?density=N on the page's address sets it outright.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var density = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    if (typeof window === 'undefined' || !window.innerWidth || !window.innerHeight) return density;
    var page = window.orvoPage || {};
    if (page.density) return page.density;
    var fit = Math.min(1920 / window.innerWidth, 1080 / window.innerHeight);
    return Math.min(density, Math.max(1.0, fit));
  },
});
