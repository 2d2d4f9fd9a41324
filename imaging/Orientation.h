#pragma once

// The Exif orientation (tag 274) as clockwise quarter turns. Mirrored orientations count as
// the turn next to them: no picture is ever mirrored.

// 2 and 6: one turn; 3 and 7: two; 4 and 8: three; anything else (1, 5, missing): none.
int QuarterTurnsForOrientation(int orientation);
// Whether the stored width and height are exchanged for display (2, 4, 6, 8).
bool OrientationExchangesSides(int orientation);
