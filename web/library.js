// The page's own pieces of the runtime (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The canvas draws at the screen's density only up to the game's reference size of 1920x1080:
  // the pictures hold no finer detail, and a phone at 3x would fill twice the pixels for nothing.
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    var density = (typeof devicePixelRatio === 'number' && devicePixelRatio) || 1.0;
    if (typeof window === 'undefined' || !window.innerWidth || !window.innerHeight) return density;
    var fit = Math.min(1920 / window.innerWidth, 1080 / window.innerHeight);
    return Math.min(density, Math.max(1.0, fit));
  },
});
