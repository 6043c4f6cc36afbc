#ifndef ENGINE_ENGINE_H
#define ENGINE_ENGINE_H

#include <atomic>
#include <memory>

#include "config/equeltconfig.h"
#include "engine/enginestatus.h"
#include "engine/statustransitions.h"
#include "engine/streamplayback.h"
#include "host/eiobuffer.h"
#include "host/estring.h"

class VlcStatus;

// The engine's play status. The main window, the engine and its two worker
// threads read it; only the engine's transition function writes it, on the GUI
// thread (eQUELTEngine::handle, with the table in engine/statustransitions.cpp).
enum
{
	STATUS_IDLE = 0,    // no playback; the worker threads are not running
	STATUS_ERROR = 1,   // a request to VLC or the stream failed
	STATUS_PLAYING = 2, // starting, pre-buffering or playing
	STATUS_PAUSED = 3,  // the worker threads hold and the decoder is paused
	STATUS_STARTED = 8, // the decoder has just been given the stream
	STATUS_CLOSING = 9, // the main window is about to stop the engine
};

// -- The settings of the streaming unit: one set for the whole plug-in,
// written by the GUI thread (every command word, the start) and read by the
// worker threads when they start and as they run, hence atomic.
struct StreamSettings
{
	// True for material with video, false for pure audio.
	std::atomic<bool> isStream{true};
	// True while a pure-audio stream plays (checkCompression/closeCompression).
	std::atomic<bool> audioOnly{false};
	// Bytes of one read from the stream socket and of one write to /dev/pvr,
	// set for the stream as it starts.
	std::atomic<int> BLOCKSIZE{videoBlockSize};
	// The pre-buffer target and the receiver's fill limit, in bytes.
	std::atomic<int> INITIALBUFFER{15 * videoBlockSize};
	// Retries of the current start; GUI thread only.
	std::atomic<int> retryC{0};
};
extern StreamSettings streamSettings;
// The names the streaming unit knows them by.
extern std::atomic<bool> &isStream;
extern std::atomic<bool> &audioOnly;
extern std::atomic<int> &BLOCKSIZE;
extern std::atomic<int> &INITIALBUFFER;
extern std::atomic<int> &retryC;

// -- Shared by the worker threads.
// The size of one read from the socket and one write to /dev/pvr for the stream
// as it is now: a video block, or a quarter of the pre-buffer target for pure audio.
int streamBlockSize_stream();
// Raises the calling thread's priority one step, where the system allows it.
void raisePriority_stream();

// -- The raw HTTP client and pre-buffering.

// The port number in its decimal text; 0 when it is none.
int portNumber_stream(const eString &text);
// A connected, non-blocking TCP socket to address (dotted IPv4, no name lookup)
// and port, trying up to seconds x 100 times 40 ms apart; -1 when none came.
int tcpOpen_stream(eString address, int port, int seconds);
// Pre-buffers from socket into the stream's buffer until it holds target bytes
// or the data stops; the bytes then held. With a start point (seconds of the
// stream's own clock, 0 for none) it ends as soon as the buffer covers that
// much and shows the PIDs, and the progress shows the way there; reached tells
// whether it did.
int bufferVLC(StreamPlayback &stream, int socket, int target, double startPoint = 0, bool *reached = nullptr);
// The stream a start with a lead waits for before the decoder gets it.
constexpr double fastStartSeconds = 2.0;
// The lead a start asks of VLC (:file-caching, ms) for a pre-buffer target of
// targetBytes at rateKbits (video plus audio of the transcoding): what the
// target holds at that rate, kept below what VLC's output keeps for a client
// that lags (5 MB, less a margin) even at twice the rate, at most 60 s; -1
// (VLC's default) without a rate.
int startLeadMs(int targetBytes, int rateKbits);

// The streaming engine: takes the main window's command words, asks VLC for a
// transcoded stream, pre-buffers it and feeds it to the decoder.
//
// The receiver's platform gives this class a thread and a main loop of its
// own, but neither is ever started: every engine operation runs on the thread
// that calls it (the GUI thread for control, a worker thread for the clean-up
// at the end of a stream). So the engine has no such bases here.
class eQUELTEngine
{
public:
	// The one engine, created on the first call and never destroyed.
	static eQUELTEngine *getInstance();

	// Runs one command word. file is the quoted input name for "start2" and
	// "start3" and "nofile" otherwise; number is a count of minutes where the word
	// uses one. Failures show in status.
	void control(eString command, eString file, int number);
	void setErrorStatus();
	// Mark and unmark a pure-audio stream.
	void checkCompression();
	void closeCompression();
	// Undoes URL escapes (%XX, and + for a space).
	eString unquote(const eString &text);

	// -- The start sequence: VLC's play list, the transcoding request, the stream.
	void playNow(eString mrl, bool withSeek, int minutes);
	// The stream of a new start, with its progress display shown; a stream still
	// here goes first.
	StreamPlayback &beginStream();
	// With startSeconds above 0 the input starts there (dialects that take
	// input options; see PlayOptions), and a file gets its lead.
	eString sout_stream(eString mrl, int startSeconds = -1);
	// What VLC 3's transcoding adds to the video part for the television's
	// shape; empty for a size that is no number.
	static eString pictureShape(const eString &width, const eString &height);
	// One request to VLC's web interface (path without the leading slash): 0 when
	// the answer holds "HTTP/1.0 200 OK", negative otherwise.
	int sendRequest2VLC_stream(eString path);
	// Writes the zero-terminated request in buffer to socket and reads the answer
	// into buffer, at most size - 1 bytes and a terminating zero (the buffer holds
	// at least size bytes). 0 when an answer came, -1 when none came in 3 seconds.
	int tcpRequest_stream(int socket, char *buffer, int size);
	// Opens the stream connection into streamFd; 0 or negative.
	int requestStream();
	void find_avpids_stream(eIOBuffer *buffer, int *vpid, int *apid, int *ac3);
	// The 13-bit PID from the two bytes after a packet's sync byte.
	int get_pid_stream(const unsigned char *p);
	void updateBufferingInfos(int percent);
	// The decoder's audio type for the stream's AC3 flag, the receiver's AC3
	// preference and the input name: 0 MPEG audio, 1 AC3, 3 AC3 of a DVD.
	static int audioType(const eString &mrl, int ac3, int ac3default);
	// Pre-buffers, finds the PIDs, hands the stream to the decoder and starts the
	// worker threads: 0, or -1 (no stream), -4 (too little data), -5 (no PIDs),
	// -6 (the disc lacks the chapter; see missingDiscChapter).
	int playStream(eString mrl);
	// After the start of a disc chapter on a dialect that can tell (VLC 3): the
	// chapter's number when VLC plays an earlier place instead, which it does
	// for a chapter the disc lacks; 0 when it plays the chapter, for any other
	// input, and when VLC does not say.
	int missingDiscChapter(const eString &mrl);
	// Resets the box side after a play-back: VLC's play list emptied, the
	// buffer, the decoder, the progress display, the pure-audio mark.
	void leaveStreamingClient_stream();
	// Ends a play-back on request ("stop", "terminate").
	void stopNow();

	// -- The status's one writer (GUI thread): applies the transition for event
	// from the status as it is (engine/statustransitions.cpp), sets the status
	// and does the transition's actions; tag names the stream and connection of
	// a worker's report. A transition the table lacks is refused
	// and logged; false then.
	bool handle(EngineEvent event, StreamTag tag = StreamTag());
	// A worker thread's report, posted to the GUI loop: handled when it is about
	// the stream that plays now and its current connection, dropped otherwise.
	void report(EngineEvent event, StreamTag tag);
	// The playing stream, from a start to the end of its tear-down; null
	// otherwise. GUI thread.
	StreamPlayback *stream() { return playback.get(); }
	// Ends a start that an Exit interrupted, as a stop from the list does, and
	// notes it for the main window (takeCancelledStart).
	void cancelStart();

	// The number of a disc chapter that the last start found missing, once; 0
	// otherwise. The start then has stopped VLC, and the status is idle. GUI
	// thread.
	int takeMissingChapter()
	{
		int n = missingChapter;
		missingChapter = 0;
		return n;
	}

	// True once after a start that the viewer cancelled with Exit: the stream
	// is stopped and the status idle; the main window shows the list. GUI thread.
	bool takeCancelledStart()
	{
		bool was = cancelledStart;
		cancelledStart = false;
		return was;
	}

	// Seconds of the stream that the plug-in holds and the decoder has not had
	// yet, at the stream's average rate since its start: how far VLC's clock runs
	// ahead of the picture. 0 without a stream. GUI thread.
	double heldSeconds();

	// The viewer's choice of track while a file plays (engine/trackchoice.cpp),
	// by the id VLC's commands take: VLC switches the audio at once (where it
	// does not take the command, the input starts again where the viewer is);
	// a subtitle track, or none for an id below 0, comes with a restart where
	// the viewer is. The choice holds for the rest of the play. False when it
	// could not be carried out. GUI thread.
	// language: the audio track's ISO 639-2 code where known, so that a
	// restart has VLC send it from the start.
	bool chooseAudioTrack(int id, const eString &language = eString());
	bool chooseSubtitleTrack(int id);
	// The tracks the viewer chose in this play, asked for again after a restart.
	void chosenTracksAgain();
	// Where a restart for a track goes: where the viewer is, or where the
	// section began while its clock is not known yet.
	double restartPoint();

	// Whether an (S)VCD track plays on a dialect whose VLC misreports its
	// length (VLC 3): seeks then go by percent (engine/videocdtrack.cpp).
	bool playsVideoCdTrack() const;
	// The track's length as the viewer is shown it: estimated from status, or
	// the last estimate, or 0 while there is none. GUI thread.
	int videoCdTrackLength(const VlcStatus &status);

	// Where the viewer is in the input, in seconds: where this section of the
	// stream began plus the stream's clock the decoder has been given. Only for
	// a file on a dialect that restarts for a seek, while a stream plays and its
	// clock is known; false otherwise (VLC's own time is then all there is, as
	// for a disc, which seeks in VLC). GUI thread.
	bool viewerPosition(double &seconds);

	// Read by any thread; written by handle() alone.
	EngineStatus status{STATUS_IDLE};
	// The settings store; loaded afresh by every command containing "start" and
	// by "stop" and "terminate". GUI thread.
	eQUELTConfig config;

	// The active server set as the last command that reloaded the settings left
	// it (see config); the engine's requests go there. GUI thread.
	const serverConfig_stream &activeServerCopy() const { return activeServer; }

private:
	eQUELTEngine();
	~eQUELTEngine() = default;
	eQUELTEngine(const eQUELTEngine &) = delete;
	eQUELTEngine &operator=(const eQUELTEngine &) = delete;

	// The fixed pauses between requests to VLC.
	static void waitMs(int ms);
	// The tear-down of the playing stream, on request (a stop) or by itself
	// (after the play-out of its end): the worker threads ended, the requests to
	// VLC, the box side reset, the stream gone. from is the status it left.
	void tearDownStream(bool onRequest, int from);
	// A seek on a dialect that takes input options: the input starts anew at
	// seconds on a new connection, what the buffer and the decoder hold of the
	// old position is dropped, and the new one comes through the fast start.
	void restartStream(double seconds);
	// A GET of path on VLC's web interface with the active server set's
	// credentials, bounded to 2 s; false without an answer.
	bool getFromVlc(const char *path, eString &answer);
	// VLC's status answer by that request; false without an answer that parses.
	bool fetchVlcStatus(VlcStatus &status);
	// (S)VCD tracks on VLC 3: a seek by seconds from VLC's time, and a start
	// offset, each carried out as a seek by percent of the estimated length.
	void seekVideoCdTrack(int seconds);
	void startVideoCdTrackAt(int seconds);
	// The requests and the stream of one section; 0 or playStream's failure.
	int startSection(int startSeconds);
	// Starts the play-out after the end (or stall) of the current connection.
	void startPlayOut(unsigned connection);
	void hideProgressDisplay();

	bool cancelledStart = false; // -- GUI thread
	int missingChapter = 0;      // -- GUI thread
	// The playing stream and the count of starts that numbers them. GUI thread.
	std::unique_ptr<StreamPlayback> playback;
	unsigned sections = 0;
	// Copied from config by the commands that reload it; GUI thread.
	serverConfig_stream activeServer;
};

#endif
