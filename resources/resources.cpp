// Anchor for the library that carries the embedded pictures and fonts.
