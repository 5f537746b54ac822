#pragma once

// Maps the Windows font names the program stores and shows to installed Japanese
// fonts of the same kind, so every caption and text draws with real glyphs.
void RegisterFontSubstitutions();
