// Headless backends: renderers and audio outputs that keep time but draw and play nothing.
// Each module's null implementation lives beside this file.
