#ifndef ENGINE_STREAMPLAYBACK_H
#define ENGINE_STREAMPLAYBACK_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/progressdisplay.h"
#include "engine/statustransitions.h"
#include "engine/stoptoken.h"
#include "engine/streamclock.h"
#include "engine/streamintake.h"
#include "host/eiobuffer.h"
#include "host/estring.h"

class eTimer;

// The block size for video: 1392 transport packets of 188 bytes.
constexpr int videoBlockSize = 261696;

// Which stream and which of its connections a worker's report is about. The
// GUI thread drops a report whose stream has gone or whose connection has been
// replaced since.
struct StreamTag
{
	unsigned section = 0;
	unsigned connection = 0;
};

// One connection that carries the transport stream. Its descriptor is closed
// by whoever holds it: the GUI thread before the receiver starts and after it
// has been joined, the receiver in between.
struct StreamConnection
{
	int fd = -1;
	unsigned number = 0;       // counted up by the GUI thread for each one installed, from 1
	bool senderClosed = false; // the sender has ended it (or it broke)
};

// A playing stream: everything a start makes and the stream's tear-down ends.
// The engine holds one from the start of a play-back to the end of its
// tear-down (eQUELTEngine::stream()); the worker threads get a reference to
// it and are joined before it goes. Beside each field: the lock or the thread
// that owns it.
class StreamPlayback
{
public:
	explicit StreamPlayback(unsigned section);
	// Ends the threads if they still run and closes what is still open.
	~StreamPlayback();
	StreamPlayback(const StreamPlayback &) = delete;
	StreamPlayback &operator=(const StreamPlayback &) = delete;

	// The section of the stream that plays now: counted up by the engine for
	// every start and every restart (a seek), so that a report of an earlier
	// section is dropped. GUI thread; the worker threads take it when they start.
	unsigned section;
	// Where this section began in the input, in seconds (the start time asked
	// of VLC, or 0). GUI thread.
	double sectionStart = 0;
	// The input and whether it is a file (a disc seeks through VLC) or an
	// (S)VCD track. GUI thread.
	eString mrl;
	bool isFile = true;
	bool isVideoCd = false;
	// The tracks the viewer chose in this play, by the id VLC's commands take
	// (VlcTrack::id); a subtitle track of -1 is "off". Every restart asks VLC
	// for them again, and they go with the play. GUI thread.
	static constexpr int notChosen = -2;
	int audioTrack = notChosen;
	int subtitleTrack = notChosen;
	// The chosen audio track's language (ISO 639-2) where VLC names one the
	// settings know: a restart asks for it from its first second.
	eString audioTrackLanguage;
	// Whether the setup transcodes the picture, which subtitles are burned
	// into. GUI thread.
	bool videoTranscoded = false;
	// Whether the section that plays was started with subtitles (VLC loads
	// none otherwise, and a subtitle track then needs a restart). GUI thread.
	bool subtitlesLoaded = false;
	// The track's length as last estimated where VLC misreports it (see
	// vlc/tracklength.h), -1 before. GUI thread.
	int trackLength = -1;
	// Seconds of the stream's own clock that the feeder has handed to the
	// decoder in this section, -1 while no clock has been seen; written by the
	// feeder, read by the GUI thread.
	std::atomic<double> playedSeconds{-1};

	// -- The buffer between the receiver and the feeder. Every operation on it is
	// made with bufferMutex held, and the mutex is never held across a socket or
	// device call. The feeder waits on bufferChanged while the buffer is empty or
	// the status is STATUS_PAUSED, the receiver while the buffer is full, paused
	// or its connection has ended; every change they wait for is announced (wake).
	std::mutex bufferMutex;
	eIOBuffer tsBuffer_Stream{videoBlockSize}; // -- bufferMutex
	StreamIntake streamIntake;                 // -- bufferMutex
	std::condition_variable bufferChanged;     // -- with bufferMutex

	// -- The stream connection (GUI thread).
	// Makes fd (-1: none) the current connection. Before the receiver runs, the
	// connection it replaces is closed at once; while it runs, the receiver takes the new one on
	// its next pass and closes the old one itself, since it may be polling it.
	void installConnection(int fd);
	// The current connection's descriptor, for pre-buffering before the receiver
	// runs; -1 when there is none.
	int streamFd();
	// Closes the current connection when the start gives up on it; only before
	// the receiver runs.
	void closeConnection();
	// The number of the connection installed last.
	unsigned connectionNumber() const { return m_installed; }

	// -- The worker threads (started and joined on the GUI thread only).
	// Opens /dev/pvr and starts the receiver and the feeder; createThreads_stream.
	void startThreads();
	// The feeder first, then the receiver, each joined when it runs; then the
	// device and every connection closed.
	void endThreads();
	bool threadsRunning() const { return m_receiver.joinable() || m_pvr.joinable(); }
	// Wakes both worker threads wherever they wait, after a change of the status,
	// the buffer sizes or the connection. Any thread, not with bufferMutex held.
	void wake();

	// -- What the GUI thread knows of the stream's end.
	// The play-out after an end report; null when none runs.
	std::unique_ptr<eTimer> playOut;
	// The connection whose end started the play-out.
	unsigned playOutConnection = 0;

	// -- The display of the start (GUI thread); null once the start has none.
	std::unique_ptr<ProgressDisplay> display;

	// -- Passes through the worker loops (each written by its own thread), and
	// reports posted, so that a test can tell that no thread spins and wait for
	// a report.
	std::atomic<unsigned long> receiverPasses{0};
	std::atomic<unsigned long> feederPasses{0};
	// Waits until more than seen reports have been posted; false after timeout.
	bool waitForReports(unsigned long seen, std::chrono::milliseconds timeout);
	unsigned long reportsPosted();

	// -- The thread bodies; each ends when its stop token is set.
	void receiverThread_stream();
	void pvrThread_stream();

private:
	// Posts a worker's report to the GUI loop, tagged with this stream and the
	// connection it is about.
	void postReport(EngineEvent event, unsigned connection);
	static void countPass(std::atomic<unsigned long> &passes);
	// Whether the receiver should read now: not paused, room in the buffer, and a
	// connection that has not ended or a new one offered. With bufferMutex held.
	bool receiverMayRead() const;
	// The feeder's end of stream: the sender has closed the current connection
	// and no new one waits. With bufferMutex held.
	bool senderClosed() const;
	void writeBlock(const char *data, int size);
	bool waitForDevice();

	StreamConnection m_current; // -- bufferMutex; see StreamConnection for who closes it
	// -- bufferMutex; the GUI thread offers, the receiver takes; number 0 when
	// nothing is offered.
	StreamConnection m_offered;
	unsigned m_installed = 0;   // -- GUI thread
	unsigned long m_reports = 0; // -- bufferMutex

	unsigned m_threadSection = 0; // -- GUI thread before the threads start; read by them
	std::thread m_receiver; // -- GUI thread
	std::thread m_pvr;      // -- GUI thread
	// Each set by the GUI thread to end its thread, read by that thread; the
	// receiver's descriptor doubles as the wake-up of its poll on the socket.
	StopToken m_receiverStop;
	StopToken m_pvrStop;
	// /dev/pvr: opened by the GUI thread before the feeder starts, written by the
	// feeder, closed by the GUI thread after the feeder has been joined.
	int m_pvrFd = -1;
};

// For tests that hold a worker thread at its report: called on the worker
// thread right before it posts event. Null (the default) for none.
void setWorkerReportHook(std::function<void(EngineEvent)> hook);

// The worker threads of all streams that are running now, for tests.
int runningWorkerThreads();
// Passes through the worker loops of every stream so far, for the benchmark.
unsigned long workerPassesInAll();

#endif
