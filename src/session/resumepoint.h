#ifndef SESSION_RESUMEPOINT_H
#define SESSION_RESUMEPOINT_H

// What VLC's status tells, at the moment a file stops, about where to resume it.
struct StopReport
{
	bool answered = false; // VLC answered the status request with XML
	bool hasTime = false;
	int time = 0; // seconds, as VLC reports them
	bool hasLength = false;
	int length = 0; // seconds
	// Seconds of the stream the plug-in still held unplayed.
	double heldSeconds = 0;
	// Where the viewer was by the stream's own clock (see
	// eQUELTEngine::viewerPosition), when known: it then counts instead of
	// VLC's time less what was held, which is off by up to VLC's lead.
	bool hasPosition = false;
	double position = 0;
};

struct ResumePoint
{
	enum class Verdict
	{
		keep,     // nothing usable came: the remembered position stays as it was
		remember, // store minutes
		forget,   // the file was seen to its end, or hardly begun
	};
	Verdict verdict = Verdict::keep;
	int minutes = 0;
};

// The longest file whose times are believed: VLC's numbers beyond it are damage.
inline constexpr int longestFileSeconds = 7 * 24 * 3600;
// Stops this close to either end leave nothing to resume.
inline constexpr int resumeHeadSeconds = 60;
inline constexpr int resumeTailSeconds = 120;

// The position the viewer saw (by the stream's clock, or VLC's time less what
// the plug-in still held), in whole minutes rounded down; or why there is none.
ResumePoint judgeStop(const StopReport &report);

#endif
