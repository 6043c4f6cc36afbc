#ifndef VLC_TRACKLENGTH_H
#define VLC_TRACKLENGTH_H

#include "host/estring.h"

class VlcStatus;

// An (S)VCD track on VLC 3: VLC reports a length far from the track's (3103 s
// for a track of a minute), so a seek by seconds lands wrongly and a start
// time is ignored, but its time and its position (a share of the track) are
// right, and a seek by percent lands. These estimate the track's length from
// them.

// Seconds played over the share played, once VLC has played enough for
// whole seconds to tell (its time counts whole seconds); -1 before, and for
// an answer that makes no sense.
int trackLengthOf(const VlcStatus &status);

// From two looks at the position while the track plays, seconds apart by the
// receiver's clock: the interval over the share it moved. -1 when the
// position did not move on, or the looks are too close together to tell.
int trackLengthFromRate(double shareBefore, double shareAfter, double seconds);

// VLC's seek value for seconds into a track of length seconds: a percentage
// of it ("12.50%", quoted for a request), held below the track's end.
eString percentSeekValue(double seconds, int length);

#endif
