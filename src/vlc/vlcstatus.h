#ifndef VLC_VLCSTATUS_H
#define VLC_VLCSTATUS_H

#include <vector>

#include "host/estring.h"

class XMLTreeNode;

// One track of the file that plays, as VLC's status answer lists it under
// "Stream N" (in whatever language VLC runs).
struct VlcTrack
{
	enum class Kind
	{
		video,
		audio,
		subtitle,
		other,
	};
	Kind kind = Kind::other;
	int number = 0; // the N of its category
	// What VLC's audio_track and subtitle_track commands take: the track's
	// "Original ID" where VLC gives one, else N.
	int id = 0;
	eString codec;
	eString language; // a language's full name, in VLC's language; may be empty
	eString description;
};

// What VLC's status answer tells the infobar and the info line about the file
// that plays. Without an answer, or with one that does not parse, the values
// stay as constructed: no time, no length, codec and picture size unknown.
class VlcStatus
{
public:
	int time = 0;     // seconds played
	int length = 0;   // seconds
	int position = 0; // percent played, 0 to 100
	double share = 0; // the same as a share, 0 to 1, as finely as VLC gives it
	// Whether the answer carried a number for time and for length at all: a
	// stopped VLC and a broken answer both leave them 0.
	bool hasTime = false;
	bool hasLength = false;
	eString codec = "unknown";
	eString pictureSize = "unknown";
	// Every track VLC reports for the input, by N; unselected ones included.
	std::vector<VlcTrack> tracks;
	// The tracks of one kind, in the order of N.
	std::vector<VlcTrack> tracksOf(VlcTrack::Kind kind) const;

	// Asks VLC for "/requests/status.xml" and reads the answer. False when VLC
	// gave no answer or one that is not XML; the values are then untouched.
	bool fetch();

	// Takes the values from the children of the answer's root element. A repeated
	// element overwrites the earlier value; elements it does not know are ignored.
	void read(const XMLTreeNode *root);

	// The integer at the start of a text, as VLC writes numbers: 0 when there is
	// none, and held to the range of int when VLC reports more.
	static int toInt(const char *text);
	// Whether a text starts with an integer, sign and blanks allowed.
	static bool isInt(const char *text);
};

#endif
